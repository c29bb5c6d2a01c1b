#include "controls/uMemoAccessibility.h"

#include "controls/uCodeMemo.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QList>

namespace {

QAccessibleInterface *PlainMemoInterface(const QString &AClassName, QObject *AObject) {
  // Asked for the most derived class first: with no assistive technology this answer comes before
  // QScintilla's own factory is asked for its base class.
  if (AClassName != QLatin1String("TCodeMemo") || QAccessible::isActive() || !AObject->isWidgetType()) return nullptr;
  return new QAccessibleWidget(static_cast<QWidget *>(AObject), QAccessible::EditableText);
}

class TActivationObserver : public QAccessible::ActivationObserver {
public:
  void accessibilityActiveChanged(bool AActive) override {
    for (TCodeMemo *Memo : Memos) Memo->SetAccessibilityActive(AActive);
  }

  QList<TCodeMemo *> Memos;
};

TActivationObserver &Observer() {
  // Lives as long as the process: Qt keeps the observer and the factory until it ends.
  static TActivationObserver *const Instance = [] {
    auto *Observer = new TActivationObserver;
    QAccessible::installFactory(&PlainMemoInterface);
    QAccessible::installActivationObserver(Observer);
    return Observer;
  }();
  return *Instance;
}

}  // namespace

bool MemoAccessibility::Active() { return QAccessible::isActive(); }

void MemoAccessibility::Register(TCodeMemo *AMemo) { Observer().Memos.append(AMemo); }

void MemoAccessibility::Unregister(TCodeMemo *AMemo) { Observer().Memos.removeOne(AMemo); }
