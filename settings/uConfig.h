#pragma once
// The "Settings" dialog: edits a settings object of its own and its own copies of the six word
// lists. Nothing is applied while it is open but its colour swatches and the preview; "Ok" writes
// settings.ini and then the word lists and closes it with the OK result, "Cancel" and the frame's
// close button write nothing.

#include "common/uTextFile.h"
#include "controls/uOkCancelDialog.h"

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QSpinBox;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TCodeMemo;
class TColorSwatch;
class TFontNameList;
class TSettings;
class TVekStyler;

class TFrmConfig : public TModalDialog {
  Q_OBJECT

public:
  explicit TFrmConfig(QWidget *AOwner);
  ~TFrmConfig() override;

  QTreeWidget *TreeMenu;
  QStackedWidget *Notebook;

  QComboBox *EdtSystemAppearance;
  QCheckBox *EdtFullNameAtTabs;

  TFontNameList *EdtEditorFontName;
  QComboBox *EdtEditorFontSize;
  QCheckBox *EdtActiveLineHighlight;
  TColorSwatch *PnlActiveLineText;
  QLabel *LblActiveLineText;
  TColorSwatch *PnlActiveLineBack;
  QLabel *LblActiveLineBack;
  QCheckBox *EdtEnhacedHomeKey;
  QCheckBox *EdtAutoIndent;
  QCheckBox *EdtGutterVisible;
  QCheckBox *EdtSmartTabs;
  QCheckBox *EdtAntialiasing;
  QCheckBox *EdtShowCodeBlocks;
  QSpinBox *EdtEditorTabSize;

  QComboBox *EdtEditorElement;
  TColorSwatch *PnlEditorColorsCurrent;
  QGroupBox *GrpPreview;
  TCodeMemo *PreviewEditor;
  TVekStyler *PreviewStyler;

  QCheckBox *EdtEnableIntellisense;
  QCheckBox *EdtCodeCompletion;

  QPlainTextEdit *EdtMemoModules;
  QPlainTextEdit *EdtMemoIdentifiers;
  QPlainTextEdit *EdtMemoKeywords;
  QPlainTextEdit *EdtMemoFunctions;
  QPlainTextEdit *EdtMemoConstants;
  QPlainTextEdit *EdtMemoMembers;

private:
  // What the dialog knows of each word list, in the order of the memos.
  struct TWordListState {
    // Read into its memo at opening; a list that was not is never written.
    bool Loaded = false;
    TTextEncoding ReadEncoding = teAnsi;
    TTextEncoding SaveEncoding = teAnsi;
  };

  void CreatePages();
  void CreateEnvironmentPage(QGroupBox *ABox);
  void CreateEditorPage(QGroupBox *ABox);
  void CreateColorsPage(QGroupBox *ABox);
  void CreateIntellisensePage(QGroupBox *ABox);
  QPlainTextEdit *CreateWordListPage(QGroupBox *ABox, const char *AName);
  // A button under the memo that adds entries learned from scripts to the memos of those lists.
  void AddLearnButton(QPlainTextEdit *AMemo);
  void BtnLearnClick();
  void CreatePreview();
  void ConnectHandlers();

  void FormCreate();
  void TreeMenuChange(QTreeWidgetItem *ACurrent, QTreeWidgetItem *APrevious);
  void BtnOkClick();
  void EdtEditorElementPropertiesChange();
  void PnlEditorColorsCurrentClick();
  void PnlActiveLineTextClick();
  void PnlActiveLineBackClick();
  void EdtSystemAppearancePropertiesChange();
  void EdtFullNameAtTabsPropertiesChange();
  void EdtActiveLineHighlightPropertiesChange();
  void EdtCodeCompletionPropertiesChange();
  void EdtEnhacedHomeKeyPropertiesChange();
  void EdtGutterVisiblePropertiesChange();
  void EdtSmartTabsPropertiesChange();
  void EdtEditorTabSizePropertiesChange();
  void EdtAutoIndentPropertiesChange();
  void EdtEditorFontNamePropertiesChange();
  void EdtEditorFontSizePropertiesChange();
  void EdtEnableIntellisensePropertiesChange();
  void EdtAntialiasingPropertiesChange();
  void EdtShowCodeBlocksPropertiesChange();

  void LoadWordListMemos();
  void LoadPreviewKeywords();
  void UpdatePreview();
  void SaveWordListMemos();
  // Decides how each word list is written, asking where the code page cannot hold a memo's text;
  // false when the user declined.
  bool ChooseWordListEncodings();
  // Shows the colour dialog on AColor; true, with AColor changed, when the user confirmed.
  bool ChooseColor(TColor &AColor);
  // Turns every letter that enters the Constants memo into a capital.
  void KeepCapitals(int APosition, int AAdded);

  std::unique_ptr<TSettings> Settings;
  std::array<TWordListState, 6> FWordLists;
  bool FCapitalizing = false;
};
