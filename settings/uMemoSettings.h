#pragma once
// The settings' look and options on a code memo and its language styler: what an editor document
// and the settings dialog's preview show alike. Code blocks, the completion list and whether the
// language is attached at all are the editor document's own.

#include "controls/uStyler.h"
#include "settings/uSettings.h"

#include <array>

class TCodeMemo;

// The font colours of the styler's nine language styles, in its order (Symbols and Booleans both
// take the symbols colour).
std::array<TColor, TVekStyler::CLanguageStyleCount> LanguageStyleColors(const TSettings &ASettings);

// The language styles' colours and the background of every style, plain text, numbers and
// comments; the memo's background and text colour; gutter, line numbers, folding lines and the
// modified-line mark. Then repaints.
void ApplyMemoColors(const TSettings &ASettings, TCodeMemo &AMemo, TVekStyler &AStyler);
// The active line, enhanced Home key, gutter, smart tabs, auto indent, antialiasing, tab size and
// the font (comments in its italic). Then repaints.
void ApplyMemoOptions(const TSettings &ASettings, TCodeMemo &AMemo, TVekStyler &AStyler);
