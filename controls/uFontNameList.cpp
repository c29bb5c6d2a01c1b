/*
 * Fills a combo box with fixed-pitch, non-private font families and drives a frameless tool-tip
 * label that shows the highlighted family at 12 points. showPopup previews the current item, each
 * highlighted signal moves the preview, and hidePopup hides it first.
 */
#include "controls/uFontNameList.h"

#include <QAbstractItemView>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>

namespace {

QStringList FixedPitchFamilies() {
  QStringList Families;
  for (const QString &Family : QFontDatabase::families())
    if (QFontDatabase::isFixedPitch(Family) && !QFontDatabase::isPrivateFamily(Family)) Families.append(Family);
  return Families;
}

}  // namespace

TFontNameList::TFontNameList(QWidget *AOwner) : QComboBox(AOwner), FPreview(new QLabel(PreviewText)) {
  setMaxVisibleItems(20);
  addItems(FixedPitchFamilies());
  // Starts with nothing chosen until SetFontName picks an item.
  setCurrentIndex(-1);
  FPreview->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
  FPreview->setFrameStyle(QFrame::Box | QFrame::Plain);
  FPreview->setMargin(6);
  FPreview->setBackgroundRole(QPalette::Base);
  FPreview->setAutoFillBackground(true);
  connect(this, &QComboBox::highlighted, this, &TFontNameList::ShowPreview);
}

// The preview is a window of its own, not a child.
TFontNameList::~TFontNameList() { delete FPreview; }

void TFontNameList::SetFontName(const QString &AName) {
  // A case-sensitive match comes first; the system's substitute is consulted only when it fails
  // and the name is non-empty.
  int Index = findText(AName, Qt::MatchFixedString | Qt::MatchCaseSensitive);
  if (Index < 0 && !AName.isEmpty()) {
    const QFontInfo Face(QFont(AName, 10));
    if (Face.fixedPitch() && findText(Face.family()) >= 0) {
      // Inserts in case-insensitive order: for the list A, C and the name B, Index stops at 1.
      Index = 0;
      while (Index < count() && itemText(Index).compare(AName, Qt::CaseInsensitive) < 0) ++Index;
      insertItem(Index, AName);
    }
  }
  // Choosing no item would still announce a change.
  if (Index >= 0) setCurrentIndex(Index);
}

void TFontNameList::showPopup() {
  QComboBox::showPopup();
  ShowPreview(currentIndex());
}

void TFontNameList::hidePopup() {
  FPreview->hide();
  QComboBox::hidePopup();
}

void TFontNameList::ShowPreview(int AIndex) {
  if (AIndex < 0 || !view()->isVisible()) {
    FPreview->hide();
    return;
  }
  // Sized to the sample text before it is placed, so the label fits the face.
  FPreview->setFont(QFont(itemText(AIndex), 12));
  FPreview->adjustSize();
  // Beside the open list, where it hides nothing of it.
  const QWidget *List = view()->window();
  FPreview->move(List->geometry().topRight() + QPoint(4, 0));
  FPreview->show();
}
