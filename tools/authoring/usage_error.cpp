// Usage errors in the project's words, for the argument library's faults as for the commands' own.
#include "tools/authoring/usage_error.h"

#include <math.h>
#include <stdlib.h>

#include <filesystem>
#include <iostream>
#include <sstream>
#include <system_error>

#include "sim/kernel/exit_codes.h"
#include "tools/authoring/tool_name.h"

namespace {

// The option's name in front of a message of the argument library, "--width" of "--width: ...".
std::string leadingName(const std::string& message) {
  // The space is part of the separator, so a colon inside a word does not end the name. Without a
  // separator the name is empty, which parseErrorWords tests before using it.
  const size_t colon = message.find(": ");
  return colon == message.npos ? std::string() : message.substr(0, colon);
}

std::string afterLeadingName(const std::string& message) {
  const size_t colon = message.find(": ");
  // Without a separator the whole message is kept, where leadingName gives nothing.
  return colon == message.npos ? message : message.substr(colon + 2);
}

// The first word of "The following argument(s) was/were not expected: A B".
std::string firstExtra(const std::string& message) {
  const std::string rest = afterLeadingName(message);
  // With a single word there is no space, find gives npos and substr keeps all of it.
  return rest.substr(0, rest.find(' '));
}

bool takesOperands(const CLI::App* command) {
  if (command == nullptr) {
    return false;
  }
  // The filter keeps the positional options, so a command that has named options alone counts as
  // taking no operands.
  const auto positionals =
      command->get_options([](const CLI::Option* option) { return option->get_positional(); });
  return !positionals.empty();
}

std::string listed(const std::vector<std::string>& words, const char* last) {
  std::string list;
  for (size_t k = 0; k < words.size(); ++k) {
    // `last` goes before the final word only: a, b and c with " and " gives "a, b and c". One word
    // gets no separator, and no words give an empty text.
    list += (k == 0 ? "" : k + 1 == words.size() ? last : ", ") + words[k];
  }
  return list;
}

// Told by type, not by get_name(): CLI11 names some errors after the app that throws them.
template <typename Kind>
bool isKind(const CLI::ParseError& error) {
  return dynamic_cast<const Kind*>(&error) != nullptr;
}

// A stream's default format drops trailing zeros, so a limit of 100 reads "100" where
// std::to_string would give "100.000000". It keeps six significant digits, so a longer limit would
// be shown rounded.
std::string shortest(double value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

}  // namespace

std::string subcommandList(CLI::App& app) {
  std::vector<std::string> names;
  // Passing an empty filter asks CLI11 for every registered subcommand; the overload without
  // arguments gives only those parsed from the command line.
  for (const CLI::App* command : app.get_subcommands({})) {
    names.push_back(command->get_name());
  }
  return listed(names, " and ");
}

std::string usageSpeaker(const std::string& subcommand) {
  return subcommand.empty() ? toolName() : commandName(subcommand.c_str());
}

// Gives back the exit status, so a caller can print the message and return in one statement.
int tellUsageError(const std::string& subcommand, const std::string& message) {
  const std::string speaker = usageSpeaker(subcommand);
  std::cerr << speaker << ": " << message << " (see " << speaker << " --help)\n";
  return exitUsage;
}

std::string unexpectedArgumentWords(const std::string& word, const CLI::App* command) {
  // A lone "-" is not an option, so it is told as an operand.
  if (word.size() > 1 && word[0] == '-') {
    return "unknown option " + word;
  }
  // Without a known command there is no name to put in the message, and the general words below
  // are used.
  if (command != nullptr && !takesOperands(command)) {
    return command->get_name() + " takes no operands, not '" + word + "'";
  }
  return "unexpected operand '" + word + "'";
}

// Turns the library's error into the project's words by its type, then by cutting up its message.
// The cuts rely on the wording of CLI11's messages, so a change of the library or of its message
// texts has to be checked against each branch. The result has no speaker or help advice;
// tellUsageError adds those.
std::string parseErrorWords(const CLI::ParseError& error, CLI::App& app,
                            const std::string& subcommand) {
  const std::string message = error.what();
  const std::string name = leadingName(message);
  const CLI::App* command = nullptr;
  for (const CLI::App* registered : app.get_subcommands({})) {
    // Keeps an earlier match when later names differ; `command` stays null when no registered name
    // equals `subcommand`.
    command = registered->get_name() == subcommand ? registered : command;
  }
  // With a subcommand given, something else is missing, and the error goes on to the branches
  // below.
  if (isKind<CLI::RequiredError>(error) && subcommand.empty()) {
    return "no subcommand given; the subcommands are " + subcommandList(app);
  }
  if (isKind<CLI::ExtrasError>(error)) {
    return unexpectedArgumentWords(firstExtra(message), command);
  }
  if (isKind<CLI::ArgumentMismatch>(error) && !name.empty()) {
    return name + " needs a value after it";
  }
  if (isKind<CLI::ValidationError>(error) && !name.empty()) {
    return name + " " + afterLeadingName(message);  // our validators' words follow the name
  }
  if (isKind<CLI::RequiresError>(error)) {
    // The 9 skips " requires" but keeps the space after it: "--a requires --b" becomes "--a needs
    // --b".
    return message.substr(0, message.find(" requires ")) + " needs" +
           message.substr(message.find(" requires ") + 9);
  }
  if (isKind<CLI::ExcludesError>(error)) {
    const size_t excludes = message.find(" excludes ");
    // The 9 again leaves the space: "--a excludes --b" becomes "--a and --b cannot be given
    // together".
    return message.substr(0, excludes) + " and" + message.substr(excludes + 9) +
           " cannot be given together";
  }
  const std::string unconverted = "Could not convert: ";
  const size_t equals = message.find(" = ");
  // Both marks must be present before the cut: "Could not convert: --width = abc" becomes "--width
  // cannot take the value 'abc'". The 3 is the length of " = ".
  if (isKind<CLI::ConversionError>(error) && message.rfind(unconverted, 0) == 0 &&
      equals != message.npos) {
    return message.substr(unconverted.size(), equals - unconverted.size()) +
           " cannot take the value '" + message.substr(equals + 3) + "'";
  }
  // Any other fault of the library, told in its words but in the project's form.
  std::string words = message;
  // The first letter is lowered only when the next character sorts after 'Z', as small letters do,
  // so a word in capitals such as "JSON" stays as it is.
  if (!words.empty() && words[0] >= 'A' && words[0] <= 'Z' &&
      (words.size() < 2 || words[1] > 'Z')) {
    words[0] = static_cast<char>(words[0] - 'A' + 'a');
  }
  return words;
}

CLI::Validator existingFolder() {
  return CLI::Validator(
      [](std::string& written) {
        // With an error code these calls report a failure through it instead of throwing.
        std::error_code failure;
        if (std::filesystem::is_directory(written, failure)) {
          // CLI11 takes an empty text as success and any other as the message, which
          // parseErrorWords puts after the option's name.
          return std::string();
        }
        // The system's message comes first if the folder test set an error; otherwise a second
        // look tells a thing of another kind from nothing at all.
        const std::string reason = failure ? ": " + failure.message()
                                   : std::filesystem::exists(written, failure)
                                       ? ": it is there, and no folder"
                                       : ": no such folder";
        return "takes a folder that exists, not '" + written + "'" + reason;
      },
      "");
}

CLI::Validator oneOf(std::vector<std::string> members) {
  return CLI::Validator(
      [members](std::string& written) {
        for (const std::string& member : members) {
          if (written == member) {
            return std::string();
          }
        }
        return "takes " + listed(members, " or ") + ", not '" + written + "'";
      },
      "");
}

CLI::Validator numberFrom(double lowest, double highest, const std::string& what, bool whole) {
  return CLI::Validator(
      [lowest, highest, what, whole](std::string& written) {
        char* end = nullptr;
        const double value = strtod(written.c_str(), &end);
        // `end` must reach the end of the text, so "12px" is refused. A whole number must be
        // digits alone, which also refuses "1e3", "+5" and "-1" although strtod reads them.
        const bool read = !written.empty() && end == written.c_str() + written.size() &&
                          (!whole || written.find_first_not_of("0123456789") == written.npos);
        // strtod accepts "inf" and "nan", and gives infinity for "1e999"; isfinite refuses them
        // all. Both limits are themselves allowed.
        if (read && isfinite(value) && value >= lowest && value <= highest) {
          return std::string();
        }
        // For whole numbers of "pixels" from 1 to 100, a 0 gives "takes a whole number of pixels
        // from 1 to 100, not '0'".
        return std::string("takes a ") + (whole ? "whole " : "") + "number" +
               (what.empty() ? "" : " of " + what) + " from " + shortest(lowest) + " to " +
               shortest(highest) + ", not '" + written + "'";
      },
      "");
}
