/*
 * Searches a folder's files for text. TFrmFindInFiles collects the options and the folder, and
 * accepts only when TFileSearch::ErrorText has nothing to object to. TFindResults::Start clears
 * TFileMatchModel and runs TFileSearch on a QThread, which posts batches of matches back to the
 * GUI thread as queued calls; there Progress appends them to the model and Done ends the run. Each
 * run's shared stop flag both cancels its worker and identifies it, so posts from a replaced run
 * are ignored. TMatchDelegate paints the matched part of each line on its own ground.
 */
#include "shell/uFindInFiles.h"

#include "common/uApplication.h"
#include "common/uCommon.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QThread>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

enum TResultColumn { rcFile, rcLine, rcText, rcCount };

// The match is drawn in black on this light colour, so it stays readable under any skin.
const QColor CMatchBackground(0xFF, 0xD0, 0x60);

// The text column: the line with its match on a coloured ground.
class TMatchDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // Lets the style paint the cell's background and selection with the text removed, then draws the
  // text twice: once in the palette colour, and once clipped to the match's rectangle in black
  // over the highlight.
  void paint(QPainter *APainter, const QStyleOptionViewItem &AOption, const QModelIndex &AIndex) const override {
    QStyleOptionViewItem Option(AOption);
    initStyleOption(&Option, AIndex);
    const QString Text = Option.text;
    // With the text cleared, drawControl paints the background, selection and focus but not the
    // text, which is drawn below.
    Option.text.clear();
    const QWidget *Widget = Option.widget;
    QStyle *Style = Widget ? Widget->style() : QApplication::style();
    Style->drawControl(QStyle::CE_ItemViewItem, &Option, APainter, Widget);
    const QRect Rect = Style->subElementRect(QStyle::SE_ItemViewItemText, &Option, Widget).adjusted(3, 0, -3, 0);
    // MatchRangeRole packs the match start into x and its length into y.
    const QPoint Range = AIndex.data(TFileMatchModel::MatchRangeRole).toPoint();
    const QFontMetrics Metrics(Option.font);
    // For the text "foo bar" with range (4, 3), Left is the rectangle's left edge plus the width
    // of "foo ", and Width is the width of "bar".
    const int Left = Rect.left() + Metrics.horizontalAdvance(Text.left(Range.x()));
    // These widths line up with the drawn text because the display text turns each tab into a
    // single blank, so character offsets stay as the search counted them.
    const int Width = Metrics.horizontalAdvance(Text.mid(Range.x(), Range.y()));
    APainter->save();
    APainter->setClipRect(Rect);
    APainter->fillRect(QRect(Left, Rect.top() + 1, Width, Rect.height() - 2), CMatchBackground);
    const bool Selected = Option.state & QStyle::State_Selected;
    APainter->setPen(Option.palette.color(Selected ? QPalette::HighlightedText : QPalette::Text));
    APainter->setFont(Option.font);
    APainter->drawText(Rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, Text);
    // The match in dark letters on its light ground, whatever the skin's text colour.
    APainter->setClipRect(QRect(Left, Rect.top(), Width, Rect.height()).intersected(Rect));
    APainter->setPen(Qt::black);
    APainter->drawText(Rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, Text);
    APainter->restore();
  }
};

}  // namespace

TFrmFindInFiles::TFrmFindInFiles(QWidget *AOwner)
    : TModalDialog(AOwner, QStringLiteral("Find in Files"), QSize(420, 210), QStringLiteral("Find")),
      TSearchFields(this) {
  setObjectName("FrmFindInFiles");
  EdtFolder = new QLineEdit(this);
  EdtFolder->setObjectName("EdtFolder");
  BtnBrowse = new QPushButton(QStringLiteral("Browse..."), this);
  BtnBrowse->setObjectName("BtnBrowse");
  // Without auto-default, pressing Enter in the fields triggers Find rather than Browse.
  BtnBrowse->setAutoDefault(false);
  auto *FolderRow = new QHBoxLayout;
  FolderRow->addWidget(EdtFolder, 1);
  FolderRow->addWidget(BtnBrowse);
  auto *OptionsRow = new QHBoxLayout;
  for (QCheckBox *Box : {ChkMatchCase, ChkWholeWords, ChkRegularExpression}) OptionsRow->addWidget(Box);

  auto *Fields = new QFormLayout;
  Fields->addRow(QStringLiteral("Text to find"), EdtFindText);
  Fields->addRow(QStringLiteral("In folder"), FolderRow);
  Fields->addRow(QString(), OptionsRow);
  auto *Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->setSpacing(0);
  auto *Client = new QVBoxLayout;
  Client->setContentsMargins(8, 8, 8, 0);
  Client->addLayout(Fields);
  Client->addWidget(LblError);
  Client->addStretch();
  Layout->addLayout(Client, 1);
  Layout->addWidget(PnlBottom);

  connect(BtnOk, &QPushButton::clicked, this, Guarded([this] { BtnOkClick(); }));
  connect(BtnBrowse, &QPushButton::clicked, this, Guarded([this] {
            const QString Folder = QFileDialog::getExistingDirectory(this, QStringLiteral("Select a folder to search"),
                                                                     EdtFolder->text());
            // The folder is stored in native separators, the form the field and the results show.
            if (!Folder.isEmpty()) EdtFolder->setText(QDir::toNativeSeparators(Folder));
          }));
}

void TFrmFindInFiles::BtnOkClick() {
  // The dialog stays open, saying why, as long as its values cannot search.
  const QString Error = TFileSearch::ErrorText(EdtFolder->text(), Options());
  ShowError(Error);
  if (Error.isEmpty()) accept();
}

bool TFrmFindInFiles::Execute(TSearchOptions &AOptions, QString &AFolder) {
  SetOptions(AOptions);
  EdtFolder->setText(AFolder);
  EdtFindText->setFocus();
  EdtFindText->selectAll();
  // The caller's values are overwritten only on Accept, so Cancel leaves AOptions and AFolder as
  // they were.
  if (exec() != QDialog::Accepted) return false;
  AOptions = Options();
  AFolder = EdtFolder->text();
  return true;
}

void TFileMatchModel::Clear() {
  beginResetModel();
  FMatches.clear();
  endResetModel();
}

void TFileMatchModel::Append(QList<TFileMatch> &&AMatches) {
  // An empty batch returns early, because its insert range would end before it starts.
  if (AMatches.isEmpty()) return;
  // With 5 rows present and 3 new matches, rows 5 to 7 are announced.
  beginInsertRows(QModelIndex(), int(FMatches.size()), int(FMatches.size() + AMatches.size() - 1));
  FMatches.append(std::move(AMatches));
  endInsertRows();
}

// The model is a flat list: only the invisible root has children.
int TFileMatchModel::rowCount(const QModelIndex &AParent) const { return AParent.isValid() ? 0 : int(FMatches.size()); }

int TFileMatchModel::columnCount(const QModelIndex &AParent) const { return AParent.isValid() ? 0 : rcCount; }

QVariant TFileMatchModel::data(const QModelIndex &AIndex, int ARole) const {
  if (!AIndex.isValid() || AIndex.row() >= FMatches.size()) return {};
  const TFileMatch &Match = FMatches[AIndex.row()];
  switch (ARole) {
    case Qt::DisplayRole:
      switch (AIndex.column()) {
        // The path is shown relative to the searched folder, so under the folder src the file
        // src/lib/a.inc shows as lib/a.inc; the tooltip gives the full name.
        case rcFile: return QDir::toNativeSeparators(QDir(FFolder).relativeFilePath(Match.FileName));
        case rcLine: return Match.Line;
        // A tab is shown as one blank, so the match keeps its place.
        case rcText: return QString(Match.Text).replace(u'\t', u' ');
      }
      break;
    case Qt::ToolTipRole:
      if (AIndex.column() == rcFile) return QDir::toNativeSeparators(Match.FileName);
      break;
    case MatchRangeRole: return QPoint(Match.MatchStart, Match.MatchLength);
  }
  return {};
}

QVariant TFileMatchModel::headerData(int ASection, Qt::Orientation AOrientation, int ARole) const {
  if (AOrientation != Qt::Horizontal || ARole != Qt::DisplayRole) return {};
  switch (ASection) {
    case rcFile: return QStringLiteral("File");
    case rcLine: return QStringLiteral("Line");
    case rcText: return QStringLiteral("Text");
  }
  return {};
}

TFindResults::TFindResults(QWidget *AOwner) : QWidget(AOwner) {
  setObjectName("PnlFindResults");
  LblStatus = new QLabel(this);
  LblStatus->setObjectName("LblStatus");
  BtnStop = new QPushButton(QStringLiteral("Stop"), this);
  BtnStop->setObjectName("BtnStop");
  BtnStop->setEnabled(false);
  BtnClose = new QPushButton(QStringLiteral("Close"), this);
  BtnClose->setObjectName("BtnClose");
  auto *Top = new QHBoxLayout;
  Top->addWidget(LblStatus, 1);
  Top->addWidget(BtnStop);
  Top->addWidget(BtnClose);

  Results = new TFileMatchModel(this);
  ListResults = new QTreeView(this);
  ListResults->setObjectName("ListResults");
  ListResults->setRootIsDecorated(false);
  ListResults->setUniformRowHeights(true);
  ListResults->setAllColumnsShowFocus(true);
  ListResults->setModel(Results);
  ListResults->setItemDelegateForColumn(rcText, new TMatchDelegate(ListResults));
  ListResults->header()->setStretchLastSection(true);
  ListResults->setColumnWidth(rcFile, 220);
  ListResults->setColumnWidth(rcLine, 60);

  auto *Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(0, 2, 0, 0);
  Layout->setSpacing(2);
  Layout->addLayout(Top);
  Layout->addWidget(ListResults, 1);

  connect(BtnStop, &QPushButton::clicked, this, [this] { Stop(); });
  connect(BtnClose, &QPushButton::clicked, this, [this] {
    Stop();
    hide();
  });
  connect(ListResults, &QTreeView::activated, this, [this](const QModelIndex &AIndex) {
    const TFileMatch &Match = Results->Match(AIndex.row());
    emit OpenMatch(Match.FileName, Match.Line);
  });
}

TFindResults::~TFindResults() {
  Stop();
  Wait();
}

// A thread exists from Start until Wait deletes it, either in Done or in the destructor.
bool TFindResults::Running() const { return FThread != nullptr; }

void TFindResults::Stop() {
  // Only the current run's flag is set; a replaced worker keeps its own flag alive through its
  // shared_ptr.
  if (FStop) *FStop = true;
}

void TFindResults::Wait() {
  if (!FThread) return;
  FThread->wait();
  delete FThread;
  FThread = nullptr;
}

void TFindResults::Start(const QString &AFolder, const TSearchOptions &AOptions) {
  // The request is checked before anything else, so a bad one throws and leaves a running search
  // and its results untouched.
  if (const QString Error = TFileSearch::ErrorText(AFolder, AOptions); !Error.isEmpty()) throw EVekError(Error);
  // The previous worker must stop and be joined before FThread is replaced; its posts still queued
  // are ignored because FStop changes below.
  Stop();
  Wait();
  Results->Clear();
  Results->SetFolder(AFolder);
  FCounts = TFileSearchCounts();
  ShowCounts(false);
  BtnStop->setEnabled(true);
  show();
  // Each search has a flag of its own: what an earlier search still has on its way is dropped.
  auto StopFlag = std::make_shared<std::atomic<bool>>(false);
  FStop = StopFlag;
  // The folder and options are captured by value, because the worker outlives this call.
  FThread = QThread::create([this, StopFlag, AFolder, AOptions] {
    TFileSearchCounts Counts;
    QString Error;
    try {
      Counts = TFileSearch(AFolder, AOptions).Run(*StopFlag, [this, StopFlag](const TFileSearchCounts &ACounts,
                                                                               QList<TFileMatch> &&AMatches) {
        // The queued call runs on this object's thread, carrying the counts and the moved batch
        // inside the lambda.
        QMetaObject::invokeMethod(
            this,
            [this, StopFlag, ACounts, Matches = std::move(AMatches)]() mutable {
              // The post is applied only if FStop is still this run's flag; pointer identity tells
              // the runs apart.
              if (StopFlag == FStop) Progress(ACounts, std::move(Matches));
            },
            Qt::QueuedConnection);
      });
    } catch (const std::exception &AError) {
      // An exception ends the search on the worker; its message reaches Done on the GUI thread.
      Error = QString::fromUtf8(AError.what());
    }
    // This final post is sent even after Stop, so a stopped run still reaches Done unless a newer
    // run has replaced it.
    QMetaObject::invokeMethod(
        this,
        [this, StopFlag, Counts, Error] {
          if (StopFlag == FStop) Done(Counts, Error);
        },
        Qt::QueuedConnection);
  });
  FThread->start();
}

void TFindResults::Progress(const TFileSearchCounts &ACounts, QList<TFileMatch> &&AMatches) {
  FCounts = ACounts;
  Results->Append(std::move(AMatches));
  ShowCounts(false);
}

void TFindResults::Done(const TFileSearchCounts &ACounts, const QString &AError) {
  // Done runs from the worker's last post, so the join here waits only for the thread to return.
  Wait();
  // After an error, the counts from the last progress report stay on show.
  if (AError.isEmpty()) FCounts = ACounts;
  BtnStop->setEnabled(false);
  ShowCounts(true);
  emit Finished();
  // The error is shown only after Finished has been emitted.
  if (!AError.isEmpty()) TApplication::ShowError(AError);
}

void TFindResults::ShowCounts(bool AFinished) {
  const TFileSearchCounts &C = FCounts;
  QString Text;
  if (!AFinished)
    Text = QStringLiteral("Searching: %1 of %2 files, %3 matches").arg(C.Searched).arg(C.Total).arg(C.Matches);
  else if (C.Stopped)
    Text = QStringLiteral("Stopped after %1 of %2 files: %3 matches").arg(C.Searched).arg(C.Total).arg(C.Matches);
  else
    Text = QStringLiteral("%1 matches in %2 files").arg(C.Matches).arg(C.Searched);
  // Skipped files are reported in every state: searching, stopped and finished.
  if (C.Skipped > 0) Text += QStringLiteral("; %1 skipped (binary or unreadable)").arg(C.Skipped);
  LblStatus->setText(Text);
}
