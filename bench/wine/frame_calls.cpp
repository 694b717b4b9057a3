// Recording a frame's drawing calls by rewriting the module's import-address-table entries for the
// four gdi32 text calls for the length of one frame, and making them again from the list.
#include "bench/wine/frame_calls.h"

#include "standin/wine/import_table.h"
#include "standin/wine/output.h"
#include "standin/wine/system.h"

namespace {

// Captures the drawing calls of one frame as a list that can be played back without the display
// code. recordFrameCalls points the module's imports at the record functions, which note each call
// through this shared pointer and then pass it on to the real one. The pointer is set only while
// Redraw runs, and record does not test it for null, so nothing else may draw through the
// redirected imports.
FrameCalls* recording = nullptr;

void record(DrawingCallKind kind, int x, int y, uint32_t value, const char* text) {
  // A full list keeps its first frameCallCapacity entries and only flags the rest; the drawing
  // itself still goes ahead.
  if (recording->count == frameCallCapacity) {
    recording->overflowed = true;
    return;
  }
  // Only the text pointer is stored, so the characters must stay alive and unchanged until the
  // last replay.
  recording->calls[recording->count++] = DrawingCall{kind, x, y, value, text};
}

int DRAWING_CALL recordSetBkMode(HDC hdc, int mode) {
  record(DrawingCallKind::setBkMode, 0, 0, static_cast<uint32_t>(mode), nullptr);
  return SetBkMode(hdc, mode);
}

COLORREF DRAWING_CALL recordSetTextColor(HDC hdc, COLORREF colour) {
  record(DrawingCallKind::setTextColor, 0, 0, colour, nullptr);
  return SetTextColor(hdc, colour);
}

COLORREF DRAWING_CALL recordSetBkColor(HDC hdc, COLORREF colour) {
  record(DrawingCallKind::setBkColor, 0, 0, colour, nullptr);
  return SetBkColor(hdc, colour);
}

int DRAWING_CALL recordTextOutA(HDC hdc, int x, int y, const char* text, int count) {
  // The character count travels in the value field, and the replay casts it back to int.
  record(DrawingCallKind::textOut, x, y, static_cast<uint32_t>(count), text);
  return TextOutA(hdc, x, y, text, count);
}

}  // namespace

bool recordFrameCalls(HINSTANCE module, MFD* display, HDC hdc, FrameCalls* recorded) {
  ImportRedirection table[drawingCallCount];
  if (!redirectDrawingCalls(
          module, {&recordSetBkMode, &recordSetTextColor, &recordSetBkColor, &recordTextOutA},
          table)) {
    return false;
  }
  *recorded = FrameCalls{};
  recording = recorded;
  display->Redraw(hdc);
  recording = nullptr;
  restoreImports(table, drawingCallCount);
  // Checked only after the imports are restored, so an overflow does not leave the module
  // redirected.
  if (recorded->overflowed) {
    errorOut.text("orbiter: a frame made more drawing calls than the list holds").line();
    return false;
  }
  return true;
}

// The context is not part of the list, so the caller chooses where the calls are drawn.
void replayFrameCalls(HDC hdc, const FrameCalls& recorded) {
  for (int k = 0; k < recorded.count; ++k) {
    const DrawingCall& call = recorded.calls[k];
    switch (call.kind) {
      case DrawingCallKind::setBkMode:
        SetBkMode(hdc, static_cast<int>(call.value));
        break;
      case DrawingCallKind::setTextColor:
        SetTextColor(hdc, call.value);
        break;
      case DrawingCallKind::setBkColor:
        SetBkColor(hdc, call.value);
        break;
      case DrawingCallKind::textOut:
        TextOutA(hdc, call.x, call.y, call.text, static_cast<int>(call.value));
        break;
    }
  }
}
