#pragma once
// The program's cursor table: clickable panels ask it for their mouse cursor by number.

#include <Qt>

// The system's hand pointer, registered at start-up.
constexpr int crHandPoint = 100;

void RegisterCursor(int AIndex, Qt::CursorShape AShape);
// The registered shape, or the arrow for a number nobody registered.
Qt::CursorShape CursorShape(int AIndex);
