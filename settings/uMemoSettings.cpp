/*
 * Applies a TSettings to a code memo and its language styler. LanguageStyleColors lists the
 * settings' colours in the styler's style order, ApplyMemoColors hands those to the styler by
 * index along with the remaining colours, and ApplyMemoOptions sets the editing behaviour and the
 * font. Each applier ends by repainting the memo, so either one can be called alone after the
 * settings change.
 */
#include "settings/uMemoSettings.h"

#include "common/uSystemColors.h"
#include "controls/uCodeMemo.h"

std::array<TColor, TVekStyler::CLanguageStyleCount> LanguageStyleColors(const TSettings &ASettings) {
  // The position of each entry is the styler's style index, because ApplyMemoColors sets style
  // Index from element Index, so reordering this list recolours the wrong styles.
  return {ASettings.ColorSymbols,   ASettings.ColorSymbols,     ASettings.ColorStrings,
          ASettings.ColorIdentifiers, ASettings.ColorKeywords, ASettings.ColorFunctions,
          ASettings.ColorConstants, ASettings.ColorModules,     ASettings.ColorMembers};
}

void ApplyMemoColors(const TSettings &ASettings, TCodeMemo &AMemo, TVekStyler &AStyler) {
  const auto StyleColors = LanguageStyleColors(ASettings);
  for (int Index = 0; Index < TVekStyler::CLanguageStyleCount; ++Index)
    AStyler.SetStyleColor(Index, ColorToQColor(StyleColors[std::size_t(Index)]));
  // One background colour serves the styler and the memo paper, so styled and unstyled areas
  // match.
  const QColor Background = ColorToQColor(ASettings.ColorBackground);
  const QColor Text = ColorToQColor(ASettings.ColorDefaultText);
  AStyler.SetBackground(Background);
  AStyler.setColor(ColorToQColor(ASettings.ColorNumbers), tsNumber);
  AStyler.setColor(ColorToQColor(ASettings.ColorComments), tsComment);
  // Text that no style marks is drawn in the plain-text style while the styler is attached.
  AStyler.setColor(Text, tsDefault);
  AMemo.setPaper(Background);
  AMemo.setColor(Text);
  // The gutter, line number and folding colours go in one call, in that order.
  AMemo.SetGutterColors(ColorToQColor(ASettings.ColorGutter), ColorToQColor(ASettings.ColorLineNumber),
                        ColorToQColor(ASettings.ColorCodeFolding));
  AMemo.SetModifiedMarkColor(ColorToQColor(ASettings.ColorModified));
  AMemo.RefreshMemo();
}

void ApplyMemoOptions(const TSettings &ASettings, TCodeMemo &AMemo, TVekStyler &AStyler) {
  AMemo.SetActiveLine(ASettings.EditorLineHighlight, ColorToQColor(ASettings.EditorLHTextColor),
                      ColorToQColor(ASettings.EditorLHBackColor));
  AMemo.SetEnhancedHomeKey(ASettings.EditorEnhacedHomeKey);
  AMemo.SetGutterVisible(ASettings.EditorGutterVisible);
  AMemo.SetSmartTabs(ASettings.EditorSmartTabs);
  AMemo.setAutoIndent(ASettings.EditorAutoIndent);
  AMemo.SetAntialiasing(ASettings.EditorAntialiasing);
  AMemo.SetTabSize(ASettings.EditorTabSize);

  // The TypeWriter hint lets Qt fall back to a fixed-pitch family when the named font is not
  // installed.
  QFont Font(ASettings.EditorFontName, ASettings.EditorFontSize);
  Font.setStyleHint(QFont::TypeWriter);
  AMemo.setFont(Font);
  AMemo.setMarginsFont(Font);
  AStyler.setFont(Font);
  // The italic font is a copy of the base font, so comments keep the editor's family and size.
  QFont Italic = Font;
  Italic.setItalic(true);
  AStyler.setFont(Italic, tsComment);
  AMemo.RefreshMemo();
}
