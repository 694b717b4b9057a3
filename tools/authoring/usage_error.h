// The one voice of both programs' usage errors: "tarnwick SUB: what is wrong (see tarnwick SUB
// --help)" on one line, exit status 2, whether the program's own code or the argument library
// found the fault. The argument library's errors are reworded here, so that none reaches the user
// in its own words, and the options' validators here word their refusals the same way.
#pragma once

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

// "tarnwick check", or "tarnwick" for `subcommand` empty: who tells the error (on Windows the
// program as it was run, tools/authoring/tool_name.h).
std::string usageSpeaker(const std::string& subcommand);

// Writes "SPEAKER: MESSAGE (see SPEAKER --help)" on standard error and gives exitUsage.
int tellUsageError(const std::string& subcommand, const std::string& message);

// "check and fix": the program's subcommands as registered, for a message.
std::string subcommandList(CLI::App& app);

// "unknown option --x" for a word that looks like an option; else, for a command that takes no
// operands, "SUB takes no operands, not 'x'", and "unexpected operand 'x'" for one that does.
std::string unexpectedArgumentWords(const std::string& word, const CLI::App* command);

// What `error`, thrown by the argument library while it parsed `subcommand` (empty: none), means
// in the project's words. `app` is the program's, for the list of its subcommands.
std::string parseErrorWords(const CLI::ParseError& error, CLI::App& app,
                            const std::string& subcommand);

// Validators whose refusal says what the option takes and what it was given.
CLI::Validator existingFolder();
CLI::Validator oneOf(std::vector<std::string> members);
// A finite number from `lowest` to `highest` ("a number of seconds" for `what` "seconds"), or a
// whole number when `whole`.
CLI::Validator numberFrom(double lowest, double highest, const std::string& what, bool whole);
