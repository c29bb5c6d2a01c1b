#pragma once
// What an editor document needs of the page that hosts it: the page shows the document's caption
// and picture, and goes away when the document closes. The shell's page implements it, so the
// editor never depends on the shell.

#include <QString>

class TEditorHost {
public:
  virtual void SetCaption(const QString &ACaption) = 0;
  // An index into the icon table; -1 shows no picture.
  virtual void SetImageIndex(int AIndex) = 0;
  // Removes the page at once and destroys it, with the document, once control returns to the
  // event loop, so the document may call this from its own handlers.
  virtual void Release() = 0;

protected:
  ~TEditorHost() = default;
};
