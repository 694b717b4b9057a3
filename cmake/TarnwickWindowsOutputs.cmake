# The files one Windows build (cmake/TarnwickWindows.cmake) lays in its build folder, named once.
# That build checks, once it has added every program and library, that the programs and libraries
# it builds are exactly these; the default Linux build names the same files as the byproducts of
# its Windows subbuilds (cmake/TarnwickWindowsSubbuild.cmake).

# Paths under the build folder, for every target of cmake/TarnwickWindowsTargets.cmake.
set(TARNWICK_WINDOWS_OUTPUTS
    # The module.
    Tarnwick.dll
    # The Wine test hosts (standin/wine/): the host, the same under another name, the variants.
    orbiter.exe Simulator.exe host_eight.exe host_other.exe host_roomy.exe host_no_date.exe
    host_published.exe
    # The benchmarks' host (bench/wine/).
    bench/orbiter.exe
    # The runtime probe (tests/windows/probe/) and the test builds of the module
    # (tests/windows/counted/).
    RuntimeProbe.dll TarnwickCounted.dll TarnwickForgetful.dll TarnwickCramped.dll
    TarnwickReadFails.dll TarnwickNoDisplayMemory.dll TarnwickUntyped.dll
    # The host's decorated names, generated for the target.
    generated/host_names.h)
# And for one target only, TARNWICK_WINDOWS_OUTPUTS_<target>: the module with its heap above 4 GiB.
set(TARNWICK_WINDOWS_OUTPUTS_win64 TarnwickHigh.dll)

# tarnwick_windows_outputs(OUT TARGET): the paths TARGET's build lays out, under its build folder.
function(tarnwick_windows_outputs out target)
  set(${out} ${TARNWICK_WINDOWS_OUTPUTS} ${TARNWICK_WINDOWS_OUTPUTS_${target}} PARENT_SCOPE)
endfunction()
