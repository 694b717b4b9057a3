// One frame of the display against the floor: the same drawing calls made straight from a list.
//
// The page is full: 14 colour-coded items, the first 7 checked. The drawing calls only count, so
// what is measured is the frame's own work: reading the tables, decoding the colour codes and
// choosing each row's look. BM_RedrawFloor makes exactly the calls that one BM_Redraw frame makes
// with every position, pointer, length and colour worked out beforehand.
//
// This file also defines, once for the whole bench program, the host's side that the display
// code links against: the members of MFD, the host functions and the four drawing calls.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bench_files.h"
#include "boundary/host_api.h"
#include "boundary/tarnwick_mfd.h"
#include "display/colours.h"
#include "display/layout.h"
#include "document/checklist_document.h"
#include "document/checklist_progress.h"

namespace {

// What the device context of the bench points at: a count of each kind of call.
struct CountingSurface {
  int64_t titles = 0;
  int64_t settings = 0;
  int64_t texts = 0;
};

CountingSurface& surfaceOf(HDC hdc) {
  return *reinterpret_cast<CountingSurface*>(hdc);
}

}  // namespace

// The host's side, counting. Kept out of line so that the floor pays for real calls too.
void InitLib(HINSTANCE) {}
int oapiRegisterMFDMode(MFDMODESPEC&) {
  return 1;
}
bool oapiUnregisterMFDMode(int) {
  return true;
}
void oapiOpenInputBox(const char*, InputBoxCallback, const char*, int, void*) {}
void oapiWriteScenario_string(void*, char*, char*) {}
void oapiWriteScenario_int(void*, char*, int) {}
bool oapiReadScenario_nextline(void*, char*&) {
  return false;
}
int Date2Int(char*) {
  return 0;
}

MFD::MFD(DWORD width, DWORD height, VESSEL* vessel)
    : width_(width), height_(height), vessel_(vessel), hostReserved_{} {}
MFD::~MFD() {}
__attribute__((noinline)) void MFD::Title(HDC hdc, const char*) const {
  ++surfaceOf(hdc).titles;
}
__attribute__((noinline)) void MFD2::Title(oapi::Sketchpad* skp, const char*) const {
  benchmark::DoNotOptimize(skp);
}

__attribute__((noinline)) int SetBkMode(HDC hdc, int) {
  ++surfaceOf(hdc).settings;
  return 0;
}

__attribute__((noinline)) COLORREF SetTextColor(HDC hdc, COLORREF) {
  ++surfaceOf(hdc).settings;
  return 0;
}

__attribute__((noinline)) COLORREF SetBkColor(HDC hdc, COLORREF) {
  ++surfaceOf(hdc).settings;
  return 0;
}

__attribute__((noinline)) int TextOutA(HDC hdc, int, int, const char*, int) {
  ++surfaceOf(hdc).texts;
  return 1;
}

namespace {

// The module-wide document holding the page, with the first 7 items checked, for the whole run.
class LoadedPage {
 public:
  LoadedPage() {
    folder_ = (std::filesystem::temp_directory_path() / "tarnwick-redraw-XXXXXX").string();
    if (mkdtemp(folder_.data()) == nullptr) {
      throw std::runtime_error("cannot make a temporary folder");
    }
    const std::string path = folder_ + "/" + fullPageChecklistName;
    std::ofstream(path, std::ios::binary) << fullPageChecklist();
    if (!createDocumentStorage() || loadChecklist(path.c_str()) != 0) {
      throw std::runtime_error("cannot load the bench page");
    }
    for (int check = 0; check < fullPageCheckedItems; ++check) {
      checkItem();
    }
    std::filesystem::remove_all(folder_);
  }
  ~LoadedPage() { releaseDocumentStorage(); }

 private:
  std::string folder_;
};

void loadPageOnce() {
  static LoadedPage page;
}

HDC contextOf(CountingSurface& surface) {
  return reinterpret_cast<HDC>(&surface);
}

void reportCalls(benchmark::State& state, const CountingSurface& surface) {
  const double frames = static_cast<double>(state.iterations());
  state.counters["texts/frame"] = static_cast<double>(surface.texts) / frames;
  state.counters["settings/frame"] = static_cast<double>(surface.settings) / frames;
}

void BM_Redraw(benchmark::State& state) {
  loadPageOnce();
  TarnwickMFD display(layoutDisplayWidth, layoutDisplayWidth, nullptr);
  CountingSurface surface;
  for (auto _ : state) {
    display.Redraw(contextOf(surface));
    benchmark::ClobberMemory();
  }
  reportCalls(state, surface);
}
BENCHMARK(BM_Redraw);

// A row of the page with everything a frame works out already worked out.
struct FloorRow {
  const char* shown;
  int length;
  int y;
  bool checked;
  COLORREF text;
  COLORREF background;
};

std::vector<FloorRow> floorRows() {
  const int32_t marker = checklistDocument.sectionFirstLine[0];
  std::vector<FloorRow> rows;
  for (int row = 0; row < itemsPerPage; ++row) {
    const int32_t line = marker + firstItemOffset + row;
    const char* text = lineText(checklistDocument, line);
    rows.push_back({text + codedTextStart, lineLength(checklistDocument, line) - codedTextStart,
                    firstItemRowY + itemRowPitch * row, line < checklistProgress.currentLine,
                    colourOfCode(text + textCodeStart), colourOfCode(text + backgroundCodeStart)});
  }
  return rows;
}

void BM_RedrawFloor(benchmark::State& state) {
  loadPageOnce();
  const int32_t marker = checklistDocument.sectionFirstLine[0];
  const char* headings[2] = {lineText(checklistDocument, marker),
                             lineText(checklistDocument, marker + 1)};
  const int headingLengths[2] = {lineLength(checklistDocument, marker),
                                 lineLength(checklistDocument, marker + 1)};
  const std::vector<FloorRow> rows = floorRows();
  TarnwickMFD display(layoutDisplayWidth, layoutDisplayWidth, nullptr);
  CountingSurface surface;
  const HDC hdc = contextOf(surface);
  for (auto _ : state) {
    display.MFD::Title(hdc, frameTitle);
    for (int heading = 0; heading < 2; ++heading) {
      SetBkMode(hdc, TRANSPARENT);
      SetTextColor(hdc, headingColour);
      TextOutA(hdc, textLeft, headingRowPitch * heading, headings[heading],
               headingLengths[heading]);
      SetBkMode(hdc, TRANSPARENT);
      SetTextColor(hdc, itemColour);
    }
    for (const FloorRow& row : rows) {
      if (row.checked) {
        SetBkMode(hdc, TRANSPARENT);
        SetTextColor(hdc, itemColour);
        TextOutA(hdc, textLeft, row.y, row.shown, row.length);
        TextOutA(hdc, textLeft, row.y - strikeThroughRise, checklistDocument.text, row.length);
        SetBkMode(hdc, TRANSPARENT);
        SetTextColor(hdc, doneMarkColour);
        TextOutA(hdc, doneMarkLeft, row.y, doneMark, doneMarkLength);
      } else {
        SetBkMode(hdc, OPAQUE);
        SetBkColor(hdc, row.background);
        SetTextColor(hdc, row.text);
        TextOutA(hdc, textLeft, row.y, row.shown, row.length);
      }
    }
    benchmark::ClobberMemory();
  }
  reportCalls(state, surface);
}
BENCHMARK(BM_RedrawFloor);

// ---- The Sketchpad frame, which today's host asks for, at each size pilots fly. ----

// A pad that counts each call, answers the version query as the standard client's pads do (so
// the frame hands texts over as a pad that reads UTF-8 wants them) and draws nothing.
class CountingPad : public oapi::Sketchpad {
 public:
  CountingPad() : oapi::Sketchpad(nullptr) {}
  oapi::Font* SetFont(oapi::Font*) override { return nullptr; }
  oapi::Pen* SetPen(oapi::Pen*) override { return nullptr; }
  oapi::Brush* SetBrush(oapi::Brush*) override { return nullptr; }
  void SetTextAlign(TAlign_horizontal, TAlign_vertical) override {}
  DWORD SetTextColor(DWORD) override {
    ++settings;
    return 0;
  }
  DWORD SetBackgroundColor(DWORD) override {
    ++settings;
    return 0;
  }
  void SetBackgroundMode(BkgMode) override { ++settings; }
  DWORD GetCharSize() override { return 0; }
  DWORD GetTextWidth(const char*, int length) override {
    ++queries;
    return length == 0 ? 2 : 0;
  }
  void SetOrigin(int, int) override {}
  void GetOrigin(int*, int*) const override {}
  bool Text(int, int, const char*, int) override {
    ++texts;
    return true;
  }

  int64_t settings = 0;
  int64_t queries = 0;
  int64_t texts = 0;
};

// One call of a frame to its pad, as it was made.
struct PadCall {
  enum class Kind : uint8_t { textWidth, mode, textColour, backgroundColour, text };
  Kind kind;
  int x;
  int y;
  const char* text;
  int length;
  DWORD value;
};

// A pad that writes down every call, to be made again by the floor.
class RecordingPad : public CountingPad {
 public:
  DWORD SetTextColor(DWORD colour) override {
    calls.push_back({PadCall::Kind::textColour, 0, 0, nullptr, 0, colour});
    return 0;
  }
  DWORD SetBackgroundColor(DWORD colour) override {
    calls.push_back({PadCall::Kind::backgroundColour, 0, 0, nullptr, 0, colour});
    return 0;
  }
  void SetBackgroundMode(BkgMode mode) override {
    calls.push_back({PadCall::Kind::mode, 0, 0, nullptr, 0, static_cast<DWORD>(mode)});
  }
  DWORD GetTextWidth(const char* text, int length) override {
    calls.push_back({PadCall::Kind::textWidth, 0, 0, text, length, 0});
    return CountingPad::GetTextWidth(text, length);
  }
  bool Text(int x, int y, const char* text, int length) override {
    calls.push_back({PadCall::Kind::text, x, y, text, length, 0});
    return true;
  }

  std::vector<PadCall> calls;
};

void reportPadCalls(benchmark::State& state, const CountingPad& pad) {
  const double frames = static_cast<double>(state.iterations());
  state.counters["texts/frame"] = static_cast<double>(pad.texts) / frames;
  state.counters["settings/frame"] = static_cast<double>(pad.settings) / frames;
}

void redrawSketchpad(benchmark::State& state, DWORD side) {
  loadPageOnce();
  TarnwickMFD display(side, side, nullptr);
  CountingPad pad;
  for (auto _ : state) {
    display.Update(&pad);
    benchmark::ClobberMemory();
  }
  reportPadCalls(state, pad);
}

// The floor: the calls one frame made, with the same positions, strings (the stored text where
// the frame handed it over in place, its own buffer where it converted a text for the pad) and
// colours, made again straight from the list.
void redrawSketchpadFloor(benchmark::State& state, DWORD side) {
  loadPageOnce();
  TarnwickMFD display(side, side, nullptr);
  RecordingPad recording;
  display.Update(&recording);
  const std::vector<PadCall> calls = recording.calls;
  CountingPad pad;
  oapi::Sketchpad* const skp = &pad;
  for (auto _ : state) {
    display.MFD2::Title(skp, frameTitle);
    for (const PadCall& call : calls) {
      switch (call.kind) {
        case PadCall::Kind::textWidth:
          skp->GetTextWidth(call.text, call.length);
          break;
        case PadCall::Kind::mode:
          skp->SetBackgroundMode(static_cast<oapi::Sketchpad::BkgMode>(call.value));
          break;
        case PadCall::Kind::textColour:
          skp->SetTextColor(call.value);
          break;
        case PadCall::Kind::backgroundColour:
          skp->SetBackgroundColor(call.value);
          break;
        case PadCall::Kind::text:
          skp->Text(call.x, call.y, call.text, call.length);
          break;
      }
    }
    benchmark::ClobberMemory();
  }
  reportPadCalls(state, pad);
}

void BM_RedrawSketchpad256(benchmark::State& state) {
  redrawSketchpad(state, 256);
}
BENCHMARK(BM_RedrawSketchpad256);

void BM_RedrawSketchpadFloor256(benchmark::State& state) {
  redrawSketchpadFloor(state, 256);
}
BENCHMARK(BM_RedrawSketchpadFloor256);

void BM_RedrawSketchpad512(benchmark::State& state) {
  redrawSketchpad(state, 512);
}
BENCHMARK(BM_RedrawSketchpad512);

void BM_RedrawSketchpadFloor512(benchmark::State& state) {
  redrawSketchpadFloor(state, 512);
}
BENCHMARK(BM_RedrawSketchpadFloor512);

}  // namespace
