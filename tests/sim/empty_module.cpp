// A module that loads but offers none of the three entry points.
extern "C" int tarnwickEmptyModule() {
  return 0;
}
