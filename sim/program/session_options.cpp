// The --dir, --module and --host options of `trace`, `render` and `run`, and the folder they
// default to.
#include "sim/program/session_options.h"

#include "sim/program/render_options.h"
#include "tools/authoring/end_of_options.h"
#include "tools/authoring/usage_error.h"

// Binds the session's command-line options to the caller's variables and settles what they leave
// open. CLI11 writes through these references while it parses, after this function has returned,
// so the variables must outlive the parse. The other two functions work on the parsed results.
void addSessionOptions(CLI::App& command, std::string& folder, std::string& modulePath,
                       HostStyle& hostStyle) {
  // No default is stored here: a folder left empty is how workingFolderOr knows to choose one.
  command
      .add_option("--dir", folder,
                  "The host's working folder, under which Checklist\\ lies (default: the folder "
                  "of the shipped checklists: the build folder, or <prefix>/share/tarnwick when "
                  "installed; else the current folder)")
      ->check(existingFolder())
      ->type_name("DIR");
  command.add_option("--module", modulePath,
                     "The module to load (default: Tarnwick.so beside this program)");
  // default_str only words the help. Without --host the callback does not run, and hostStyle keeps
  // the value the caller gave it.
  command
      .add_option_function<std::string>(
          "--host",
          [&hostStyle](const std::string& name) { parseHostStyle(name.c_str(), &hostStyle); },
          "How the host drives the module: legacy (opcDLLInit after loading, message 1, a "
          "device context for each frame) or current, as today's host does (the module "
          "started from inside InitLib, messages 4 then 1, the display's type asked for, "
          "a Sketchpad for each frame of an MFD2 and nothing drawn for any other display; its "
          "font 0 of (height x 9) / 200 pixels, its title at the top left, and a pad that reads "
          "UTF-8 as its standard 3D client's does)")
      ->check(oneOf({"legacy", "current"}))
      ->type_name("legacy|current")
      ->default_str("legacy");
}

std::string workingFolderOr(const std::string& folder) {
  if (!folder.empty()) {
    return folder;
  }
  const std::string shipped = shippedChecklistFolder();
  // "." keeps the result from ever being empty.
  return shipped.empty() ? std::string(".") : shipped;
}

void takeOperandsAfterEndOfOptions(std::vector<std::string>* operands) {
  const std::vector<std::string>& after = operandsAfterEndOfOptions();
  // Appending keeps command-line order: {a} with b and c after `--` becomes {a, b, c}. A second
  // call would add them again.
  operands->insert(operands->end(), after.begin(), after.end());
}
