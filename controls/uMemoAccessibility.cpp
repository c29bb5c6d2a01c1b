#include "controls/uMemoAccessibility.h"

#include "controls/uCodeMemo.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QList>

namespace {

struct TState {
  bool Active = QAccessible::isActive();
  QList<TCodeMemo *> Memos;
};

TState &State() {
  static TState Instance;
  return Instance;
}

QAccessibleInterface *PlainMemoInterface(const QString &AClassName, QObject *AObject) {
  // Asked for the most derived class first: with no assistive technology this answer comes before
  // QScintilla's own factory is asked for its base class.
  if (AClassName != QLatin1String("TCodeMemo")) return nullptr;
  const auto *Memo = qobject_cast<const TCodeMemo *>(AObject);
  if (Memo == nullptr || Memo->FullAccessibility()) return nullptr;
  return new QAccessibleWidget(static_cast<QWidget *>(AObject), QAccessible::EditableText);
}

class TActivationObserver : public QAccessible::ActivationObserver {
public:
  void accessibilityActiveChanged(bool AActive) override { MemoAccessibility::SetActive(AActive); }
};

void InstallOnce() {
  // Both live as long as the process: Qt keeps the observer and the factory until it ends.
  static const bool Installed = [] {
    QAccessible::installFactory(&PlainMemoInterface);
    QAccessible::installActivationObserver(new TActivationObserver);
    return true;
  }();
  Q_UNUSED(Installed);
}

}  // namespace

bool MemoAccessibility::Active() { return State().Active; }

void MemoAccessibility::SetActive(bool AActive) {
  State().Active = AActive;
  for (TCodeMemo *Memo : State().Memos) Memo->UpdateAccessibility();
}

void MemoAccessibility::Register(TCodeMemo *AMemo) {
  InstallOnce();
  State().Memos.append(AMemo);
}

void MemoAccessibility::Unregister(TCodeMemo *AMemo) { State().Memos.removeOne(AMemo); }
