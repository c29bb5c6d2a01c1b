/*
 * Maps cursor numbers to shapes; registering a number again replaces its earlier shape.
 */
#include "controls/uCursors.h"

#include <map>

namespace {

// Made empty on first call.
std::map<int, Qt::CursorShape> &Table() {
  static std::map<int, Qt::CursorShape> Cursors;
  return Cursors;
}

}  // namespace

void RegisterCursor(int AIndex, Qt::CursorShape AShape) { Table()[AIndex] = AShape; }

Qt::CursorShape CursorShape(int AIndex) {
  const auto Found = Table().find(AIndex);
  return Found == Table().end() ? Qt::ArrowCursor : Found->second;
}
