// The one piece of a C++ runtime that the display classes' run-time type records need.
//
// The DLL is compiled with run-time type information, so that the compiler lays out, in front of
// each virtual table, the Microsoft records today's host's dynamic_cast<MFD2*> reads (the complete
// object locator, the class hierarchy, its base classes and their type descriptors; clang gives
// them exactly the layout and the names of Microsoft's compiler, for either word size). They are
// plain data, but each type descriptor begins with the address of type_info's virtual table, which
// a C++ runtime would define. The casts read only the descriptors' names; the table would serve
// typeid, which nothing asks of the module's classes, so it holds a slot that traps.
namespace {

[[noreturn]] void typeInfoNeverDestroyed() {
  __builtin_trap();
}

}  // namespace

// Its first slot is the virtual destructor of type_info. Declared extern, so that the constant
// table keeps its (decorated) name outside this file.
extern void (*const typeInfoVirtualTable[1])() __asm__("??_7type_info@@6B@");
void (*const typeInfoVirtualTable[1])() = {&typeInfoNeverDestroyed};
