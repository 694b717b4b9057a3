# Every declaration of the host's eight functions that the host interface allows, and of today's
# host's own MFD2::Title, registration, MFD::InvalidateDisplay and scenario calls, each written once. The build compiles each of them for its Windows target and reads back the decorated name
# the compiler gives it (cmake/TarnwickHostNames.cmake): that table of names, one row per
# declaration, is what platform/win32/host_binding.cpp looks the host's functions up by. Adding a
# declaration is adding it here.
#
# The interface is known in words only, so each choice those words leave open is taken both ways:
# a text pointer const or not, a handle a struct pointer or void*, each signed 32-bit value int or
# long, each truth value bool or int, the display's two values unsigned long (DWORD) or unsigned
# int (UINT), both alike; a member of the display base public or protected. For each function the
# first declaration is the one of today's host, so its name is the first one tried.
#
# Each entry is "FUNCTION|CLASS|DECLARATION": FUNCTION the binding's name for the function, CLASS
# empty for a free function, or the host's class (MFD, MFD2) of a member, written
# "ACCESS: DECLARATION".
set(TARNWICK_HOST_DECLARATIONS)
foreach(handle "HINSTANCE__*" "void*")
  list(APPEND TARNWICK_HOST_DECLARATIONS "hostInitLib||void InitLib(${handle})")
endforeach()
foreach(result int long)
  foreach(record "MFDMODESPEC&" "const MFDMODESPEC&")
    list(APPEND TARNWICK_HOST_DECLARATIONS
         "hostRegisterMode||${result} oapiRegisterMFDMode(${record})")
  endforeach()
  foreach(truth bool int)
    list(APPEND TARNWICK_HOST_DECLARATIONS
         "hostUnregisterMode||${truth} oapiUnregisterMFDMode(${result})")
  endforeach()
  foreach(date "char*" "const char*")
    list(APPEND TARNWICK_HOST_DECLARATIONS "hostDate2Int||${result} Date2Int(${date})")
  endforeach()
  foreach(title "char*" "const char*")
    foreach(truth bool int)
      foreach(entry "char*" "const char*")
        foreach(initial "char*" "const char*")
          list(APPEND TARNWICK_HOST_DECLARATIONS "hostOpenInputBox||void oapiOpenInputBox(${title}, \
${truth} (*)(void*, ${entry}, void*), ${initial}, ${result}, void*)")
        endforeach()
      endforeach()
    endforeach()
  endforeach()
endforeach()
foreach(access public protected)
  foreach(value "unsigned long" "unsigned int")
    list(APPEND TARNWICK_HOST_DECLARATIONS
         "hostConstructor|MFD|${access}: MFD(${value}, ${value}, VESSEL*)")
  endforeach()
  foreach(hdc "HDC__*" "void*")
    foreach(title "const char*" "char*")
      list(APPEND TARNWICK_HOST_DECLARATIONS
           "hostTitle|MFD|${access}: void Title(${hdc}, ${title}) const")
    endforeach()
  endforeach()
endforeach()
# The host destroys display objects through it, so it is public and virtual.
list(APPEND TARNWICK_HOST_DECLARATIONS "hostDestructor|MFD|public: virtual ~MFD()")
# Today's host's only, as its published interface declares them: the title on a Sketchpad, the
# registration with a context, and the request for a redraw.
list(APPEND TARNWICK_HOST_DECLARATIONS
     "hostSketchpadTitle|MFD2|public: void Title(oapi::Sketchpad*, const char*) const")
foreach(result int long)
  foreach(record "MFDMODESPECEX&" "const MFDMODESPECEX&")
    list(APPEND TARNWICK_HOST_DECLARATIONS
         "hostRegisterModeToday||${result} oapiRegisterMFDMode(${record})")
  endforeach()
endforeach()
list(APPEND TARNWICK_HOST_DECLARATIONS "hostInvalidateDisplay|MFD|public: void InvalidateDisplay()")
# Today's host's only: the lines of a saved scenario, as its published interface declares them
# (the scenario handle is void*), then with the texts const.
foreach(text "char*" "const char*")
  list(APPEND TARNWICK_HOST_DECLARATIONS
       "hostWriteScenarioString||void oapiWriteScenario_string(void*, ${text}, ${text})")
  list(APPEND TARNWICK_HOST_DECLARATIONS
       "hostWriteScenarioInt||void oapiWriteScenario_int(void*, ${text}, int)")
endforeach()
list(APPEND TARNWICK_HOST_DECLARATIONS
     "hostReadScenarioLine||bool oapiReadScenario_nextline(void*, char*&)")
