/*
 * Drives the colour picker and the number conversor the way a user would, through mouse clicks and
 * key presses scripted against their modal loops, and checks the text each dialog hands back. The
 * first tests build a dialog on its own and call Execute through RunDialog, whose step acts once
 * the dialog shows. The later tests start the main window through TWindowFixture and open the
 * tools from the ribbon, from the editor's context menu or through their actions. Those tests then
 * check the editor's lines, its modified flag and its undo. Each of them calls Start first and
 * Stop at its end.
 */
#include "common/uCommon.h"
#include "controls/uCodeMemo.h"
#include "controls/uColorSwatch.h"
#include "controls/uRibbon.h"
#include "editor/uEditor.h"
#include "shell/uPrincipal.h"
#include "tests/uTestHelpers.h"
#include "tests/uWindowFixture.h"
#include "tools/uColorPicker.h"
#include "tools/uConversor.h"

#include <QAction>
#include <QColorDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <functional>

namespace {

// Runs ADialog's Execute while AStep acts in it as the user; false when the step never ran.
template <typename TDialog>
bool RunDialog(TDialog &ADialog, bool AHasEditor, QString &AText, bool &AResult,
               const std::function<void(TDialog *)> &AStep) {
  // The script's step runs on the modal window that shows while Execute blocks, so every check
  // inside AStep happens with the dialog open. Execute returns only once the dialog has closed.
  TModalScript Script;
  Script.Then([&ADialog, AStep](QWidget *AWindow) {
    if (AWindow == &ADialog) AStep(&ADialog);
    // If AStep returned early, for example through a failed QVERIFY inside the lambda, the dialog
    // may still be open. Rejecting it here lets Execute return instead of leaving the test blocked
    // in the modal loop.
    if (ADialog.isVisible()) ADialog.reject();
  });
  // AText goes in by reference: the tests expect Execute to overwrite it on Insert and to leave it
  // as it was otherwise.
  AResult = ADialog.Execute(AHasEditor, AText);
  return Script.Done();
}

// Changes things in ADialog with AChange, then closes it by Cancel and, a second time, by its close
// box: neither gives a result, and the caller's text stays as it was.
template <typename TDialog>
void CheckClosingWithoutInsert(const QString &AStart, const std::function<void(TDialog *)> &AChange) {
  // Each way of closing gets its own fresh dialog, so the second pass cannot see state left over
  // from the first.
  for (const bool ByCloseBox : {false, true}) {
    TDialog Dialog(nullptr);
    QString Text = AStart;
    // Result starts true, so a false afterwards can only have come from Execute.
    bool Result = true;
    // AChange runs first, so the dialog holds edits that would have produced a different text.
    // That makes the unchanged text at the end a real check.
    QVERIFY(RunDialog<TDialog>(Dialog, true, Text, Result, [&AChange, ByCloseBox](TDialog *AShown) {
      AChange(AShown);
      if (ByCloseBox)
        AShown->close();
      else
        AShown->BtnCancel->click();
    }));
    QVERIFY(!Result);
    QCOMPARE(Text, AStart);
  }
}

// The widget that the Tab key reaches after AFrom, by pressing it.
QWidget *TabFrom(QWidget *AFrom) {
  // The Tab key is sent to whatever widget actually took focus. For a spin box that is its inner
  // line edit, not AFrom itself.
  AFrom->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  return QApplication::focusWidget();
}

// The widget a focus belongs to: a spin box for the field inside it.
QWidget *Owning(QWidget *AFocus) {
  // QSpinBox keeps keyboard focus in a child line edit. Mapping that child back to its parent lets
  // tab-order checks compare against the spin box. Any other widget comes back unchanged, and a
  // null focus passes through as null.
  if (AFocus && qobject_cast<QSpinBox *>(AFocus->parentWidget())) return AFocus->parentWidget();
  return AFocus;
}

// Sends AText one keystroke at a time, so the field's edit handling fires per character as it
// would for a user, instead of getting the whole text at once.
void TypeInto(QWidget *AField, const QString &AText) {
  AField->setFocus();
  QTest::keyClicks(AField, AText);
}

}  // namespace

// QTest runs the private slots in declaration order, and each _data slot feeds its rows to the
// slot of the same name without the suffix.
class TTestTools : public QObject {
  Q_OBJECT

private:
  // The main-window fixture is shared by the tests that need the shell. Each such test starts it
  // and stops it itself.
  TWindowFixture FFixture;

  TFrmEditor *NewEditor(const QStringList &ALines) { return FFixture.NewEditor(ALines); }
  // Finds a visible ribbon tool button carrying AAction, so a test can click it as a user would
  // instead of triggering the action. Returns null when no visible button holds it.
  QToolButton *RibbonButton(const QAction *AAction) const {
    for (QToolButton *Button : FFixture.Window()->MainRibbon->findChildren<QToolButton *>())
      if (Button->defaultAction() == AAction && Button->isVisible()) return Button;
    return nullptr;
  }

private slots:
  void PickerOpensOnTheStartingColour_data();
  void PickerOpensOnTheStartingColour();
  void PickerCancelKeepsTheText();
  void PickerWithoutEditorCannotInsert();
  void PickerChannelsFollowTheFields();
  void PickerSwatchOpensTheColourDialog();
  void PickerFocusAndTabOrder();

  void ConversorFollowsInputAndFormats_data();
  void ConversorFollowsInputAndFormats();
  void ConversorKeepsTheSelectedInputFormatWhenDisabled();
  void ConversorInsertsTheOutput();
  void ConversorCancelKeepsTheText();
  void ConversorFieldTakesOnlyDigits();
  void ConversorFocusAndTabOrder();

  void ColorPaletteReplacesTheSelection();
  void NumberConversorInsertsAtTheCaret();
  void ToolsWithoutActiveEditorTouchNothing();
  void ToolChecksTheEditorAgainBeforeInserting();
};

// Each row gives the text handed to the picker, then the three channels and the decimal, hex and
// HTML texts the picker must show for it.
void TTestTools::PickerOpensOnTheStartingColour_data() {
  QTest::addColumn<QString>("start");
  QTest::addColumn<int>("red");
  QTest::addColumn<int>("green");
  QTest::addColumn<int>("blue");
  QTest::addColumn<QString>("decimal");
  QTest::addColumn<QString>("hex");
  QTest::addColumn<QString>("html");
  QTest::newRow("pure red") << "255" << 255 << 0 << 0 << "255" << "0xFF0000" << "#FF0000";
  // 5649426 is 0x563412: red 0x12 = 18 sits in the low byte, green 0x34 = 52 and blue 0x56 = 86.
  // The hex and HTML texts list red first, so they read 123456.
  QTest::newRow("18, 52, 86") << "5649426" << 18 << 52 << 86 << "5649426" << "0x123456" << "#123456";
  // Hex text is a packed number too, red in its low byte.
  QTest::newRow("0xFF0000 is blue") << "0xFF0000" << 0 << 0 << 255 << "16711680" << "0x0000FF" << "#0000FF";
  // A leading $ is read as hex, the same as 0x, so this row gives the same blue as the row above.
  QTest::newRow("$FF0000 is blue") << "$FF0000" << 0 << 0 << 255 << "16711680" << "0x0000FF" << "#0000FF";
  // Leading blanks are skipped. A trailing blank, as in the row after next, makes the whole text
  // unreadable, and the picker falls back to 0, black.
  QTest::newRow("leading blanks") << "  255" << 255 << 0 << 0 << "255" << "0xFF0000" << "#FF0000";
  QTest::newRow("nothing selected") << "" << 0 << 0 << 0 << "0" << "0x000000" << "#000000";
  // # is not taken as a number prefix, so HTML notation as starting text counts as 0.
  QTest::newRow("HTML text is no number") << "#FF0000" << 0 << 0 << 0 << "0" << "0x000000" << "#000000";
  QTest::newRow("trailing blank") << "255 " << 0 << 0 << 0 << "0" << "0x000000" << "#000000";
  // Beyond 24 bits only red, green and blue are kept.
  QTest::newRow("-1 keeps its low 24 bits") << "-1" << 255 << 255 << 255 << "16777215" << "0xFFFFFF" << "#FFFFFF";
  // 16777471 = 2^24 + 255. Dropping the 2^24 bit leaves 255, pure red. Likewise -1 keeps 24 set
  // bits, which is 16777215.
  QTest::newRow("2^24 + 255") << "16777471" << 255 << 0 << 0 << "255" << "0xFF0000" << "#FF0000";
}

// Opens on the row's text in decimal notation, then switches notations by mouse. Insert must
// return the hex text, because Hex is the notation clicked last.
void TTestTools::PickerOpensOnTheStartingColour() {
  QFETCH(QString, start);
  QFETCH(int, red);
  QFETCH(int, green);
  QFETCH(int, blue);
  QFETCH(QString, decimal);
  QFETCH(QString, hex);
  QFETCH(QString, html);
  TFrmColorPicker Dialog(nullptr);
  // The title is checked before Execute, so it must already be set when the picker is constructed.
  QCOMPARE(Dialog.windowTitle(), QStringLiteral("Color Palette"));
  QString Text = start;
  bool Result = false;
  QVERIFY(RunDialog<TFrmColorPicker>(Dialog, true, Text, Result, [&](TFrmColorPicker *APicker) {
    QVERIFY(APicker->EdtDecimal->isChecked());
    QCOMPARE(APicker->EdtRed->value(), red);
    QCOMPARE(APicker->EdtGreen->value(), green);
    QCOMPARE(APicker->EdtBlue->value(), blue);
    QCOMPARE(APicker->PnlColor->Color(), RGBToColor(red, green, blue));
    QCOMPARE(APicker->EdtColor->text(), decimal);
    // A notation changes the text and nothing else.
    for (const auto &[Button, Expected] : {std::pair{APicker->EdtHex, hex}, std::pair{APicker->EdtHtml, html},
                                           std::pair{APicker->EdtDecimal, decimal}, std::pair{APicker->EdtHex, hex}}) {
      // A mouse click near the left edge at mid-height hits the radio button the way a user does,
      // rather than calling click() on it.
      QTest::mouseClick(Button, Qt::LeftButton, Qt::NoModifier, QPoint(4, Button->height() / 2));
      QVERIFY(Button->isChecked());
      QCOMPARE(APicker->EdtColor->text(), Expected);
      QCOMPARE(APicker->PnlColor->Color(), RGBToColor(red, green, blue));
      // The channels are checked on every switch, because changing notation must not reparse the
      // text into another colour. Hex comes up twice, so leaving a notation and returning to it
      // must give the same text.
      QCOMPARE(APicker->EdtRed->value(), red);
    }
    // The text of the notation selected when Insert is pressed.
    APicker->BtnOk->click();
  }));
  QVERIFY(Result);
  // The last button clicked in the loop is Hex, so the inserted text is the row's hex text.
  QCOMPARE(Text, hex);
}

void TTestTools::PickerCancelKeepsTheText() {
  // With red 255 and green 7, the hex notation reads 0xFF0700: two digits each for red, green and
  // blue.
  CheckClosingWithoutInsert<TFrmColorPicker>("255", [](TFrmColorPicker *APicker) {
    APicker->EdtHex->click();
    APicker->EdtGreen->setValue(7);
    QCOMPARE(APicker->EdtColor->text(), QStringLiteral("0xFF0700"));
  });
}

// Without an editor, Insert is disabled and the picker starts on 0 in every channel.
void TTestTools::PickerWithoutEditorCannotInsert() {
  TFrmColorPicker Dialog(nullptr);
  QString Text;
  bool Result = true;
  QVERIFY(RunDialog<TFrmColorPicker>(Dialog, false, Text, Result, [](TFrmColorPicker *APicker) {
    QVERIFY(!APicker->BtnOk->isEnabled());
    QVERIFY(APicker->BtnCancel->isEnabled());
    QCOMPARE(APicker->EdtColor->text(), QStringLiteral("0"));
    for (const QSpinBox *Channel : {APicker->EdtRed, APicker->EdtGreen, APicker->EdtBlue})
      QCOMPARE(Channel->value(), 0);
    APicker->BtnCancel->click();
  }));
  QVERIFY(!Result);
  // Nothing was inserted, so Text is still the empty string it started as.
  QVERIFY(Text.isEmpty());
}

// Types into the channel fields and expects the colour, the swatch and the text to follow every
// keystroke.
void TTestTools::PickerChannelsFollowTheFields() {
  TFrmColorPicker Dialog(nullptr);
  QString Text;
  bool Result = false;
  QVERIFY(RunDialog<TFrmColorPicker>(Dialog, true, Text, Result, [](TFrmColorPicker *APicker) {
    // Every keystroke composes the colour from the three fields.
    const QList<std::pair<QSpinBox *, QString>> Typed = {
        {APicker->EdtRed, "18"}, {APicker->EdtGreen, "52"}, {APicker->EdtBlue, "86"}};
    // selectAll before typing replaces the field's current value instead of adding digits to it.
    for (const auto &[Channel, Digits] : Typed) {
      Channel->selectAll();
      TypeInto(Channel, Digits);
    }
    QCOMPARE(APicker->EdtColor->text(), QStringLiteral("5649426"));
    QCOMPARE(APicker->PnlColor->Color(), RGBToColor(18, 52, 86));

    // Three digits above 255 count by their low 8 bits, and the field then shows that.
    APicker->EdtRed->selectAll();
    TypeInto(APicker->EdtRed, "300");
    // 300 is 0x12C, and its low 8 bits, 0x2C, are 44. Below, 256 is 0x100, whose low 8 bits are 0.
    QCOMPARE(APicker->EdtRed->text(), QStringLiteral("44"));
    QCOMPARE(APicker->PnlColor->Color(), RGBToColor(44, 52, 86));
    APicker->EdtGreen->selectAll();
    TypeInto(APicker->EdtGreen, "256");
    QCOMPARE(APicker->EdtGreen->text(), QStringLiteral("0"));
    QCOMPARE(APicker->PnlColor->Color(), RGBToColor(44, 0, 86));

    // A cleared field counts as 0 and shows it.
    APicker->EdtBlue->selectAll();
    QTest::keyClick(APicker->EdtBlue, Qt::Key_Backspace);
    QCOMPARE(APicker->EdtBlue->text(), QStringLiteral("0"));
    QCOMPARE(APicker->EdtColor->text(), QString::number(RGBToColor(44, 0, 0)));

    // The arrow keys step a field.
    APicker->EdtBlue->setFocus();
    // Up steps blue from 0 to 1. In HTML notation that reads #2C0001: red 44 = 0x2C, green 0, blue
    // 1.
    QTest::keyClick(APicker->EdtBlue, Qt::Key_Up);
    QCOMPARE(APicker->PnlColor->Color(), RGBToColor(44, 0, 1));
    APicker->EdtHtml->click();
    QCOMPARE(APicker->EdtColor->text(), QStringLiteral("#2C0001"));
    APicker->BtnOk->click();
  }));
  QVERIFY(Result);
  // HTML was the notation selected when Insert was pressed, so its text is what the caller
  // receives.
  QCOMPARE(Text, QStringLiteral("#2C0001"));
}

// The script holds three steps in order: the picker first, then one QColorDialog for each of the
// two swatch clicks. Those dialogs are modal, so the second and third steps run nested inside the
// first step's clicks.
void TTestTools::PickerSwatchOpensTheColourDialog() {
  TFrmColorPicker Dialog(nullptr);
  QString Text = QStringLiteral("255");
  bool Result = false;
  // Execute is called directly here rather than through RunDialog, because RunDialog's single step
  // acts only on the picker and would not answer the colour dialogs.
  TModalScript Script;
  QColor Offered;
  Script
      .Then([&](QWidget *AWindow) {
        QCOMPARE(AWindow, &Dialog);
        QCOMPARE(Dialog.PnlColor->toolTip(), QStringLiteral("Click to change"));
        QCOMPARE(Dialog.PnlColor->cursor().shape(), Qt::PointingHandCursor);
        // Chosen in the colour dialog.
        QTest::mouseClick(Dialog.PnlColor, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        // Before the click returned, the second step accepted the colour dialog with 18, 52, 86.
        // Its packed decimal, 5649426, is now the picker's text.
        QCOMPARE(Dialog.PnlColor->Color(), RGBToColor(18, 52, 86));
        QCOMPARE(Dialog.EdtGreen->value(), 52);
        QCOMPARE(Dialog.EdtColor->text(), QStringLiteral("5649426"));
        // Cancelled in the colour dialog.
        QTest::mouseClick(Dialog.PnlColor, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        // The third step changed the colour and then rejected the dialog, so the picker must keep
        // the colour chosen before.
        QCOMPARE(Dialog.PnlColor->Color(), RGBToColor(18, 52, 86));
        QCOMPARE(Dialog.EdtRed->value(), 18);
        QCOMPARE(Dialog.EdtColor->text(), QStringLiteral("5649426"));
        // Decimal notation is still selected, so Insert hands back 5649426.
        Dialog.BtnOk->click();
      })
      .Then([&](QWidget *AWindow) {
        auto *Colors = qobject_cast<QColorDialog *>(AWindow);
        QVERIFY(Colors);
        // The colour the dialog opened on is recorded here and checked after Execute.
        Offered = Colors->currentColor();
        Colors->setCurrentColor(QColor(18, 52, 86));
        Colors->accept();
      })
      .Then([&](QWidget *AWindow) {
        auto *Colors = qobject_cast<QColorDialog *>(AWindow);
        QVERIFY(Colors);
        Colors->setCurrentColor(QColor(200, 100, 50));
        Colors->reject();
      });
  // Execute returns only after the first step's Insert, by which point all three steps have run.
  Result = Dialog.Execute(true, Text);
  QVERIFY(Script.Done());
  // The colour dialog is not preset: it opens on black, not on the red the picker showed.
  QCOMPARE(Offered, QColor(Qt::black));
  QVERIFY(Result);
  QCOMPARE(Text, QStringLiteral("5649426"));
}

void TTestTools::PickerFocusAndTabOrder() {
  TFrmColorPicker Dialog(nullptr);
  QString Text;
  bool Result = false;
  QVERIFY(RunDialog<TFrmColorPicker>(Dialog, true, Text, Result, [](TFrmColorPicker *APicker) {
    // Focus is settled only once the window is active, so the checks wait for that first.
    QVERIFY(QTest::qWaitForWindowActive(APicker));
    // The picker opens with focus in the red field's inner line edit, so Owning maps it back to
    // the spin box.
    QCOMPARE(Owning(QApplication::focusWidget()), APicker->EdtRed);
    QCOMPARE(Owning(TabFrom(APicker->EdtRed)), APicker->EdtGreen);
    QCOMPARE(Owning(TabFrom(APicker->EdtGreen)), APicker->EdtBlue);
    // After blue comes the checked notation button. Radio buttons in one exclusive group share a
    // single tab stop, so the unchecked notations are skipped.
    QCOMPARE(TabFrom(APicker->EdtBlue), APicker->EdtDecimal);
    QCOMPARE(TabFrom(APicker->EdtDecimal), APicker->BtnOk);
    QCOMPARE(TabFrom(APicker->BtnOk), APicker->BtnCancel);
    // Tab from Cancel wraps around to the red field.
    QCOMPARE(Owning(TabFrom(APicker->BtnCancel)), APicker->EdtRed);
    // Only the selected notation is a tab stop.
    APicker->EdtHtml->click();
    QCOMPARE(TabFrom(APicker->EdtBlue), APicker->EdtHtml);
    QCOMPARE(TabFrom(APicker->EdtHtml), APicker->BtnOk);
    // Return presses no button, Escape does not close.
    QTest::keyClick(APicker->EdtRed, Qt::Key_Return);
    QTest::keyClick(APicker->EdtRed, Qt::Key_Escape);
    QVERIFY(APicker->isVisible());
    APicker->BtnCancel->click();
  }));
  // Result is false, so the Return pressed earlier did not act as Insert either.
  QVERIFY(!Result);
}

// Each row gives the typed text, the object name of the input format button, and the expected
// output in decimal, hex and binary.
void TTestTools::ConversorFollowsInputAndFormats_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("input");
  QTest::addColumn<QString>("decimal");
  QTest::addColumn<QString>("hex");
  QTest::addColumn<QString>("binary");
  // Decimal input pads the hex output to six digits and the binary output to 24.
  QTest::newRow("decimal 255") << "255" << "EdtInputDecimal" << "255" << "0x0000FF" << "000000000000000011111111";
  // Hex input comes back as typed after 0x. The binary output has four bits per typed hex digit,
  // so FF gives 11111111 and 0F gives 00001111.
  QTest::newRow("hex FF") << "FF" << "EdtInputHex" << "255" << "0xFF" << "11111111";
  QTest::newRow("binary 11111111") << "11111111" << "EdtInputBinary" << "255" << "0x0000FF" << "11111111";
  // Binary input comes back as typed in binary, while the hex output is padded to six digits: 101
  // is 5, shown as 0x000005.
  QTest::newRow("binary 101") << "101" << "EdtInputBinary" << "5" << "0x000005" << "101";
  QTest::newRow("hex 0F") << "0F" << "EdtInputHex" << "15" << "0x0F" << "00001111";
  // 2147483647 needs 31 bits, more than 24, so the binary output is not padded.
  QTest::newRow("decimal 2147483647") << "2147483647" << "EdtInputDecimal" << "2147483647" << "0x7FFFFFFF"
                                      << "1111111111111111111111111111111";
  // 2147483648, one past the largest signed 32-bit value, shows as 0 in hex and binary, while the
  // decimal output stays as typed.
  QTest::newRow("decimal 2147483648") << "2147483648" << "EdtInputDecimal" << "2147483648" << "0x000000"
                                      << QString(24, u'0');
  // FFFFFFFF is shown in decimal as a signed 32-bit value, -1.
  QTest::newRow("hex FFFFFFFF") << "FFFFFFFF" << "EdtInputHex" << "-1" << "0xFFFFFFFF" << QString(32, u'1');
  // Nine hex digits show as 0 in decimal, yet the binary output still expands each digit: 1
  // becomes 0001, followed by eight groups of 0000.
  QTest::newRow("hex 100000000") << "100000000" << "EdtInputHex" << "0" << "0x100000000"
                                 << "0001" + QString(32, u'0');
  QTest::newRow("binary 0000") << "0000" << "EdtInputBinary" << "0" << "0x000000" << "0000";
  QTest::newRow("empty binary") << "" << "EdtInputBinary" << "0" << "0x000000" << "";
  QTest::newRow("empty hex") << "" << "EdtInputHex" << "0" << "0x" << "";
  // An empty input gives an empty decimal output only when Decimal is the input format. Hex input
  // shows 0x on its own.
  QTest::newRow("empty decimal") << "" << "EdtInputDecimal" << "" << "0x000000" << QString(24, u'0');
  QTest::newRow("binary 1012") << "1012" << "EdtInputBinary" << "10" << "0x00000" << "1012";
}

// Picks the input format by mouse before typing, so each keystroke converts in that format. Then
// reads the output in every format and inserts the hex one.
void TTestTools::ConversorFollowsInputAndFormats() {
  QFETCH(QString, typed);
  QFETCH(QString, input);
  QFETCH(QString, decimal);
  QFETCH(QString, hex);
  QFETCH(QString, binary);
  TFrmConversor Dialog(nullptr);
  QCOMPARE(Dialog.windowTitle(), QStringLiteral("Number Conversor"));
  QString Text;
  bool Result = false;
  QVERIFY(RunDialog<TFrmConversor>(Dialog, true, Text, Result, [&](TFrmConversor *AConversor) {
    QVERIFY(AConversor->EdtInputDecimal->isChecked());
    QVERIFY(AConversor->EdtOutputDecimal->isChecked());
    // The format first, as a user picks it, then each keystroke converts.
    auto *InputFormat = AConversor->findChild<QRadioButton *>(input);
    // The button is looked up by the object name in the row, so the dialog's buttons must carry
    // exactly those names.
    QTest::mouseClick(InputFormat, Qt::LeftButton, Qt::NoModifier, QPoint(4, InputFormat->height() / 2));
    TypeInto(AConversor->EdtInput, typed);
    QCOMPARE(AConversor->EdtOutput->text(), decimal);
    for (const auto &[Button, Expected] : {std::pair{AConversor->EdtOutputHex, hex},
                                           std::pair{AConversor->EdtOutputBinary, binary},
                                           std::pair{AConversor->EdtOutputDecimal, decimal}}) {
      QTest::mouseClick(Button, Qt::LeftButton, Qt::NoModifier, QPoint(4, Button->height() / 2));
      QCOMPARE(AConversor->EdtOutput->text(), Expected);
    }
    // Hex is selected last, so Insert returns the row's hex text.
    AConversor->EdtOutputHex->click();
    AConversor->BtnOk->click();
  }));
  QVERIFY(Result);
  QCOMPARE(Text, hex);
}

// Typing narrows which input formats fit the text, while the format already selected stays
// selected even once it is disabled.
void TTestTools::ConversorKeepsTheSelectedInputFormatWhenDisabled() {
  TFrmConversor Dialog(nullptr);
  QString Text;
  bool Result = false;
  QVERIFY(RunDialog<TFrmConversor>(Dialog, true, Text, Result, [](TFrmConversor *AConversor) {
    // 11111111 is valid as binary, decimal and hex, so all three formats stay enabled.
    TypeInto(AConversor->EdtInput, "11111111");
    for (const QRadioButton *Button : {AConversor->EdtInputDecimal, AConversor->EdtInputHex, AConversor->EdtInputBinary})
      QVERIFY(Button->isEnabled());
    QTest::keyClick(AConversor->EdtInput, Qt::Key_Backspace);
    // Backspace followed by 2 makes 11111112, which no longer fits binary but still fits decimal.
    TypeInto(AConversor->EdtInput, "2");
    QVERIFY(AConversor->EdtInputDecimal->isEnabled());
    QVERIFY(!AConversor->EdtInputBinary->isEnabled());

    AConversor->EdtInput->clear();
    // FF fits only hex, so Decimal and Binary are disabled.
    TypeInto(AConversor->EdtInput, "FF");
    QVERIFY(!AConversor->EdtInputDecimal->isEnabled());
    QVERIFY(!AConversor->EdtInputBinary->isEnabled());
    QVERIFY(AConversor->EdtInputHex->isEnabled());
    // Still selected, so FF is read as decimal until the user picks Hex.
    QVERIFY(AConversor->EdtInputDecimal->isChecked());
    // With Decimal still the input format, FF is echoed as typed in the decimal output and reads
    // as 0 in hex and binary. Selecting Hex then turns it into 11111111 in the binary output that
    // is still chosen.
    QCOMPARE(AConversor->EdtOutput->text(), QStringLiteral("FF"));
    AConversor->EdtOutputHex->click();
    QCOMPARE(AConversor->EdtOutput->text(), QStringLiteral("0x000000"));
    AConversor->EdtOutputBinary->click();
    QCOMPARE(AConversor->EdtOutput->text(), QString(24, u'0'));
    AConversor->EdtInputHex->click();
    QCOMPARE(AConversor->EdtOutput->text(), QStringLiteral("11111111"));
    // Emptied, every format fits again.
    AConversor->EdtInput->clear();
    QVERIFY(AConversor->EdtInputDecimal->isEnabled());
    QVERIFY(AConversor->EdtInputBinary->isEnabled());
    AConversor->BtnCancel->click();
  }));
  QVERIFY(!Result);
}

void TTestTools::ConversorInsertsTheOutput() {
  struct TCase {
    QString Start;
    std::function<void(TFrmConversor *)> Act;
    QString Inserted;
  };
  // Each case gives the starting text, an action inside the dialog and the text that Insert must
  // hand back. In the rows below, 255 converted to binary is padded to 24 bits, 0x1F comes out as
  // 0x00001F (31), and the blanks around 42 stay in the field but are dropped from the inserted
  // decimal.
  const QList<TCase> Cases = {
      // The starting text converts as soon as the dialog shows.
      {"255", [](TFrmConversor *AConversor) { AConversor->EdtOutputBinary->click(); }, "000000000000000011111111"},
      // An empty input with Decimal in and out inserts an empty text.
      {"", [](TFrmConversor *) {}, ""},
      // A starting text the field would not let a user type is taken as it is.
      {"0x1F", [](TFrmConversor *AConversor) { AConversor->EdtOutputHex->click(); }, "0x00001F"},
      {"  42  ", [](TFrmConversor *AConversor) { QCOMPARE(AConversor->EdtInput->text(), "  42  "); }, "42"},
  };
  // Each case runs on a fresh dialog, so a format chosen in one case cannot carry over into the
  // next.
  for (const TCase &Case : Cases) {
    TFrmConversor Dialog(nullptr);
    QString Text = Case.Start;
    bool Result = false;
    QVERIFY(RunDialog<TFrmConversor>(Dialog, true, Text, Result, [&Case](TFrmConversor *AConversor) {
      // The field shows the starting text unchanged before any action.
      QCOMPARE(AConversor->EdtInput->text(), Case.Start);
      Case.Act(AConversor);
      AConversor->BtnOk->click();
    }));
    QVERIFY(Result);
    QCOMPARE(Text, Case.Inserted);
  }
}

void TTestTools::ConversorCancelKeepsTheText() {
  CheckClosingWithoutInsert<TFrmConversor>("FF", [](TFrmConversor *AConversor) {
    AConversor->EdtInputHex->click();
    // Choosing Hex as the input format turns the starting FF into 255 in decimal. Closing without
    // Insert must still leave FF with the caller.
    QCOMPARE(AConversor->EdtOutput->text(), QStringLiteral("255"));
  });
}

// Checks which characters the input field accepts and how they are shown.
void TTestTools::ConversorFieldTakesOnlyDigits() {
  TFrmConversor Dialog(nullptr);
  QString Text = QStringLiteral("0x1F");
  bool Result = false;
  QVERIFY(RunDialog<TFrmConversor>(Dialog, true, Text, Result, [](TFrmConversor *AConversor) {
    QLineEdit *Input = AConversor->EdtInput;
    // The starting text stays whole; the user may delete from it but not add to it what the
    // field refuses.
    Input->setFocus();
    // end(false) moves the caret to the end without selecting anything.
    Input->end(false);
    QTest::keyClick(Input, Qt::Key_Backspace);
    QCOMPARE(Input->text(), QStringLiteral("0x1"));
    QTest::keyClicks(Input, "x-+ .g");
    // None of these characters is accepted, so the text stays 0x1.
    QCOMPARE(Input->text(), QStringLiteral("0x1"));
    Input->home(false);
    QTest::keyClick(Input, Qt::Key_Delete);
    QTest::keyClick(Input, Qt::Key_Delete);
    // Two Deletes at the start remove 0 and x, leaving 1.
    QCOMPARE(Input->text(), QStringLiteral("1"));

    // Letters appear in capitals.
    Input->clear();
    // g and z are refused and a to f are shown in capitals, so 09afAFgz becomes 09AFAF.
    QTest::keyClicks(Input, "09afAFgz");
    QCOMPARE(Input->text(), QStringLiteral("09AFAF"));
    // A paste holding a refused character is refused whole.
    Input->clear();
    // QLineEdit::insert goes through the same validation as typing. The blank in 1 2 refuses the
    // whole paste, while ab12 is taken and shown in capitals.
    Input->insert(QStringLiteral("1 2"));
    QVERIFY(Input->text().isEmpty());
    Input->insert(QStringLiteral("ab12"));
    QCOMPARE(Input->text(), QStringLiteral("AB12"));

    // No length limit.
    const QString Long(40000, u'1');
    // 40000 digits is past QLineEdit's default maxLength of 32767, so the extra 0 goes in only if
    // the field's limit has been raised.
    Input->clear();
    Input->insert(Long);
    QTest::keyClicks(Input, "0");
    QCOMPARE(Input->text(), Long + "0");
    QCOMPARE(Input->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QVERIFY(AConversor->EdtOutput->isReadOnly());
    AConversor->BtnCancel->click();
  }));
  QVERIFY(!Result);
}

// Runs once with an editor and once without. Initial focus goes to Insert when it is enabled and
// to Cancel otherwise.
void TTestTools::ConversorFocusAndTabOrder() {
  for (const bool HasEditor : {true, false}) {
    TFrmConversor Dialog(nullptr);
    QString Text;
    bool Result = false;
    QVERIFY(RunDialog<TFrmConversor>(Dialog, HasEditor, Text, Result, [HasEditor](TFrmConversor *AConversor) {
      QVERIFY(QTest::qWaitForWindowActive(AConversor));
      QCOMPARE(AConversor->BtnOk->isEnabled(), HasEditor);
      QCOMPARE(QApplication::focusWidget(), HasEditor ? AConversor->BtnOk : AConversor->BtnCancel);
      if (!HasEditor) {
        AConversor->BtnCancel->click();
        return;
      }
      QCOMPARE(TabFrom(AConversor->BtnOk), AConversor->BtnCancel);
      // From Cancel, Tab wraps to the input group's checked button, then the field, then the
      // output group's checked button.
      QCOMPARE(TabFrom(AConversor->BtnCancel), AConversor->EdtInputDecimal);
      QCOMPARE(TabFrom(AConversor->EdtInputDecimal), AConversor->EdtInput);
      QCOMPARE(TabFrom(AConversor->EdtInput), AConversor->EdtOutputDecimal);
      // Only the selected format of each group is a tab stop.
      AConversor->EdtInputBinary->click();
      AConversor->EdtOutputHex->click();
      // After Binary in and Hex out are selected, those checked buttons become each group's tab
      // stop.
      QCOMPARE(TabFrom(AConversor->BtnCancel), AConversor->EdtInputBinary);
      QCOMPARE(TabFrom(AConversor->EdtInput), AConversor->EdtOutputHex);
      AConversor->BtnCancel->click();
    }));
    QVERIFY(!Result);
  }
}

// Selects 255 in an editor line, opens the picker from its ribbon button, and expects the
// selection to be replaced by the hex text as a single undo step.
void TTestTools::ColorPaletteReplacesTheSelection() {
  QVERIFY(FFixture.Start());
  TFrmPrincipal *Window = FFixture.Window();
  TFrmEditor *Editor = NewEditor({"Color := 255;", "next"});
  Editor->Memo->SetSelStart(9, 0);
  Editor->Memo->SetSelEnd(12, 0);
  QCOMPARE(Editor->Memo->Selection(), QStringLiteral("255"));
  TModalScript Script;
  QString Shown;
  Script.Then([&Shown](QWidget *AWindow) {
    auto *Picker = qobject_cast<TFrmColorPicker *>(AWindow);
    QVERIFY(Picker);
    QVERIFY(Picker->BtnOk->isEnabled());
    Shown = Picker->EdtColor->text();
    Picker->EdtHex->click();
    Picker->BtnOk->click();
  });
  // From the ribbon's Tools group.
  QToolButton *Button = RibbonButton(Window->BtnToolsColorPalette);
  QVERIFY(Button);
  QTest::mouseClick(Button, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
  QVERIFY(Script.Done());
  // The picker opened on the selected text, 255.
  QCOMPARE(Shown, QStringLiteral("255"));
  QCOMPARE(Editor->Memo->Lines(), QStringList({"Color := 0xFF0000;", "next"}));
  QVERIFY(Editor->Memo->Modified());
  // No picker is left among the window's children once it has closed.
  QVERIFY(Window->findChildren<TFrmColorPicker *>().isEmpty());
  // One step for Undo.
  Editor->Undo();
  QCOMPARE(Editor->Memo->Lines(), QStringList({"Color := 255;", "next"}));
  FFixture.Stop();
}

// The caret sits at column 3, between abc and def, with nothing selected, so the conversor opens
// on an empty field.
void TTestTools::NumberConversorInsertsAtTheCaret() {
  QVERIFY(FFixture.Start());
  TFrmPrincipal *Window = FFixture.Window();
  TFrmEditor *Editor = NewEditor({"abcdef"});
  Editor->Memo->SetCursor(3, 0);
  TModalScript Script;
  Script.Then([](QWidget *AWindow) {
    auto *Conversor = qobject_cast<TFrmConversor *>(AWindow);
    QVERIFY(Conversor);
    QVERIFY(Conversor->EdtInput->text().isEmpty());
    Conversor->EdtInputHex->click();
    // Lowercase ff is shown in capitals and read as hex 255. The decimal output, still selected,
    // is what gets inserted.
    TypeInto(Conversor->EdtInput, "ff");
    Conversor->BtnOk->click();
  });
  // From the editor's context menu, which holds the same item.
  QVERIFY(Editor->PopupEditor->actions().contains(Window->BtnToolsHexConversor));
  QVERIFY(RibbonButton(Window->BtnToolsHexConversor));
  // trigger() runs the same action that the ribbon button and the context menu item hold.
  Window->BtnToolsHexConversor->trigger();
  QVERIFY(Script.Done());
  QCOMPARE(Editor->Memo->Lines(), QStringList({"abc255def"}));
  // The caret ends after the inserted 255: 3 + 3 = 6.
  QCOMPARE(Editor->Memo->CurX(), 6);
  QVERIFY(Window->findChildren<TFrmConversor *>().isEmpty());
  FFixture.Stop();
}

// Covers a window with no editor at all, then a window whose help page is active over an open
// editor. Both tools must open with Insert disabled and leave the editor alone.
void TTestTools::ToolsWithoutActiveEditorTouchNothing() {
  QVERIFY(FFixture.Start());
  TFrmPrincipal *Window = FFixture.Window();
  for (const bool WithHelpPage : {false, true}) {
    TFrmEditor *Editor = nullptr;
    if (WithHelpPage) {
      Editor = NewEditor({"255"});
      Editor->Memo->SelectAll();
      // With the help page active, ActiveEditor returns null even though an editor exists with 255
      // selected.
      Window->MainRibbonHelpButtonClick();
    }
    QVERIFY(!Window->ActiveEditor());
    TModalScript Script;
    // The two steps are matched in order to the two triggers below: picker first, conversor
    // second.
    Script
        .Then([](QWidget *AWindow) {
          auto *Picker = qobject_cast<TFrmColorPicker *>(AWindow);
          QVERIFY(Picker);
          QVERIFY(!Picker->BtnOk->isEnabled());
          QCOMPARE(Picker->EdtColor->text(), QStringLiteral("0"));
          Picker->BtnCancel->click();
        })
        .Then([](QWidget *AWindow) {
          auto *Conversor = qobject_cast<TFrmConversor *>(AWindow);
          QVERIFY(Conversor);
          QVERIFY(!Conversor->BtnOk->isEnabled());
          QVERIFY(Conversor->EdtInput->text().isEmpty());
          Conversor->BtnCancel->click();
        });
    Window->BtnToolsColorPalette->trigger();
    Window->BtnToolsHexConversor->trigger();
    QVERIFY(Script.Done());
    if (Editor) {
      QCOMPARE(Editor->Memo->Lines(), QStringList({"255"}));
      QVERIFY(!Editor->Memo->Modified());
    }
  }
  FFixture.Stop();
}

// The script switches to the help page while the conversor is open and then presses Insert. The
// tool must find no active editor, change nothing and show no message box.
void TTestTools::ToolChecksTheEditorAgainBeforeInserting() {
  QVERIFY(FFixture.Start());
  TFrmPrincipal *Window = FFixture.Window();
  TFrmEditor *Editor = NewEditor({"255"});
  Editor->Memo->SelectAll();
  TModalScript Script;
  // The answerer collects the texts of message boxes, which lets the test check that none
  // appeared.
  TMessageBoxAnswerer Answerer;
  Script.Then([Window](QWidget *AWindow) {
    // The active page changes behind the dialog before Insert is pressed.
    Window->MainRibbonHelpButtonClick();
    // The step only receives a QWidget, so the Insert button is found by its object name.
    AWindow->findChild<QPushButton *>("BtnOk")->click();
  });
  Window->BtnToolsHexConversor->trigger();
  QVERIFY(Script.Done());
  QVERIFY(Answerer.Texts.isEmpty());
  QCOMPARE(Editor->Memo->Lines(), QStringList({"255"}));
  FFixture.Stop();
}

int main(int argc, char *argv[]) {
  // Without the application's last-resort handler: every command must stop its own errors.
  QApplication Application(argc, argv);
  // qExec runs every private slot of Test in order and returns non-zero when any of them failed.
  TTestTools Test;
  return QTest::qExec(&Test, argc, argv);
}

#include "test_tools.moc"
