#pragma once
// QScintilla's accessibility support counts the characters from the start of the document on
// every change and every caret move, whether or not an assistive technology listens: in a big file
// each keystroke then costs time in proportion to where it is typed. While no assistive technology
// is active, a code memo answers with a plain accessible interface of its own and hears only the
// change notifications it needs; when one becomes active, every memo switches to QScintilla's full
// support, and back when it goes. A big document keeps the plain interface (see
// TCodeMemo::UpdateAccessibility).

class TCodeMemo;

namespace MemoAccessibility {

// Whether an assistive technology is active, so memos need QScintilla's full support.
bool Active();
// Switches every memo when an assistive technology comes or goes.
void SetActive(bool AActive);
// Adds a memo to those switched when the state changes; its own destructor removes it.
void Register(TCodeMemo *AMemo);
void Unregister(TCodeMemo *AMemo);

}  // namespace MemoAccessibility
