// The module's entry points, declared in boundary/module_entry.h.
// Attach and detach, start and end, the version, and the display objects the mode is asked for.
#include "boundary/module_entry.h"

#include "boundary/start_checklist.h"
#include "boundary/tarnwick_mfd.h"
#include "display/keep_place.h"
#include "display/load_refusal.h"
#include "document/checklist_document.h"
#include "document/pilot_settings.h"
#include "platform/host_offers.h"
#include "platform/module.h"

namespace {

typedef void (*ExitEntry)(HINSTANCE module);

int modeId = 0;
ExitEntry exitEntry = nullptr;
int versionCache = 0;
// Exit undoes init once; a host that also calls opcDLLExit itself changes nothing further.
bool started = false;

constexpr int modeKey = 23;  // the I key
char modeName[] = "Tarnwick";
char buildDate[] = "Feb  6 2005";

constexpr uint32_t low16 = 0xFFFF;

// Today's registration record. Today's host hands "the mode's record" back with every extended
// open, and whether that is a copy or the record it was given is not known: so the record lives as
// long as the module, not only during the call.
MFDMODESPECEX todaysRegistration = {modeName, modeKey, nullptr, onModeMessage};

// Today's host takes the registration with a context of the mode's own, which this mode needs not,
// and logs the older one as obsolete; an older host has only that one.
int registerMode() {
  if (hostOffersTodaysRegistration()) {
    return oapiRegisterMFDMode(todaysRegistration);
  }
  MFDMODESPEC registration = {modeName, modeKey, onModeMessage};
  return oapiRegisterMFDMode(registration);
}

}  // namespace

bool onModuleEvent(HINSTANCE module, uint32_t reason, void* /*reserved*/) {
  if (reason == moduleProcessAttach) {
    InitLib(module);
    void* found = platformFindOwnExport(module, "ExitModule");
    if (found == nullptr) {
      found = platformFindOwnExport(module, "opcDLLExit");
    }
    exitEntry = reinterpret_cast<ExitEntry>(found);
  } else if (reason == moduleProcessDetach) {
    if (exitEntry != nullptr) {
      exitEntry(module);
    }
  }
  return true;
}

void opcDLLInit(HINSTANCE /*module*/) {
  if (started) {
    return;
  }
  started = true;
  modeId = registerMode();
  // Read once, before the first load: a missing file leaves every setting off.
  readPilotSettings(pilotSettingsPath);
  // Without storage every load is refused and the displays say that no checklist is loaded.
  createDocumentStorage();
  if (loadChecklist(startChecklistPath) == 0) {
    rememberLoadedChecklist(startChecklistPath);
  }
}

void opcDLLExit(HINSTANCE /*module*/) {
  if (!started) {
    return;
  }
  started = false;
  oapiUnregisterMFDMode(modeId);
  releaseDocumentStorage();
  forgetLoadRefusal();
}

int GetModuleVersion() {
  if (versionCache == 0) {
    versionCache = Date2Int(buildDate);
  }
  return versionCache;
}

MODE_RESULT onModeMessage(UINT message, UINT /*unused*/, WPARAM wordParameter,
                          LPARAM longParameter) {
  if (message != modeMessageOpened) {
    return 0;
  }
  const DWORD width = static_cast<DWORD>(wordParameter & low16);
  const DWORD height = static_cast<DWORD>((wordParameter >> 16) & low16);
  TarnwickMFD* display = new TarnwickMFD(width, height, reinterpret_cast<VESSEL*>(longParameter));
  return reinterpret_cast<MODE_RESULT>(display);
}
