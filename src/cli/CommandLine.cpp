#include "cli/CommandLine.h"

#include <algorithm>
#include <array>

#include "platform/Ttunit.h"

namespace kt {

namespace {

constexpr std::size_t kAny = static_cast<std::size_t>(-1);

// A command's own options; unused places stay empty.
using Flags = std::array<const char*, 2>;

// What a batch command takes: its option, how many operands, and options of its own.
struct BatchForm {
    const char* Option;
    Command Kind;
    std::size_t MinOperands;
    std::size_t MaxOperands;
    Flags Own;  // the command's own options
};

const BatchForm kBatchCommands[] = {
    {"--dump", Command::Dump, 1, 1, {}},
    {"--normalise", Command::Normalise, 1, 1, {}},
    {"--catalogue", Command::Catalogue, 0, 0, {}},
    {"--check", Command::Check, 1, kAny, {"--strict"}},
    {"--get", Command::Get, 2, kAny, {}},
    {"--set", Command::Set, 2, kAny, {"--expert", "--force"}},
    {"--diff", Command::Diff, 2, 2, {"--order"}},
};

bool LooksLikeOption(const std::string& arg) {
    return arg.size() > 2 && StartsWith(arg, "--");
}

CommandLine UsageError(std::string problem) {
    CommandLine c;
    c.Kind = Command::Usage;
    c.Problem = std::move(problem);
    return c;
}

// The operands of a command: the arguments after the option, an argument after "--" always an
// operand; none when an option that is not one of flags stands among them. The flags given
// are added to given.
std::optional<std::vector<std::string>> Operands(const std::vector<std::string>& args,
                                                 std::size_t from, std::string& problem,
                                                 const Flags& flags = {},
                                                 std::vector<std::string>* given = nullptr) {
    std::vector<std::string> operands;
    bool onlyOperands = false;
    for (std::size_t i = from; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (!onlyOperands && a == "--") {
            onlyOperands = true;
        } else if (!onlyOperands && LooksLikeOption(a)) {
            const bool known = std::any_of(flags.begin(), flags.end(), [&](const char* flag) {
                return flag != nullptr && a == flag;
            });
            if (!known || given == nullptr) {
                problem = "unknown option " + a;
                return std::nullopt;
            }
            given->push_back(a);
        } else {
            operands.push_back(a);
        }
    }
    return operands;
}

// Takes "--format F" or "--format=F" out of args (before a "--"); F must be "text" or "json".
std::optional<std::string> TakeFormat(std::vector<std::string>& args, std::string& problem) {
    std::optional<std::string> format;
    for (std::size_t i = 1; i < args.size() && args[i] != "--";) {
        std::size_t taken = 0;
        if (args[i] == "--format") {
            taken = 2;
            format = i + 1 < args.size() ? args[i + 1] : std::string();
        } else if (StartsWith(args[i], "--format=")) {
            taken = 1;
            format = args[i].substr(9);
        }
        if (taken == 0) {
            ++i;
            continue;
        }
        if (*format != "text" && *format != "json") {
            problem = "--format takes text or json, not \"" + *format + "\"";
            return std::nullopt;
        }
        args.erase(args.begin() + static_cast<long>(i),
                   args.begin() + static_cast<long>(std::min(i + taken, args.size())));
    }
    return format;
}

bool Given(const std::vector<std::string>& flags, const char* flag) {
    return std::find(flags.begin(), flags.end(), flag) != flags.end();
}

// The NAME=VALUE operands of --set (behind the file): a usage problem, or "".
std::string AssignmentProblem(const std::vector<std::string>& operands) {
    for (std::size_t i = 1; i < operands.size(); ++i) {
        const std::size_t equals = operands[i].find('=');
        if (equals == std::string::npos || equals == 0) {
            return "NAME=VALUE expected for --set, not \"" + operands[i] + "\"";
        }
    }
    return {};
}

}  // namespace

std::optional<bool> WindowLanguage(const std::string& first, const std::string& second) {
    if (first.empty() && second.empty()) {
        return std::nullopt;
    }
    return !(!second.empty() && Contains("en", second));
}

namespace {

// The window's language from its operands (file or model, language word).
std::optional<bool> WindowLanguageOf(const std::vector<std::string>& operands) {
    return WindowLanguage(operands.size() > 0 ? operands[0] : std::string(),
                          operands.size() > 1 ? operands[1] : std::string());
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    std::string problem;
    if (args.empty()) {
        return CommandLine{};
    }
    const std::string& first = args[0];
    if (first == "--help" || first == "-h") {
        CommandLine c;
        c.Kind = Command::Help;
        return c;
    }
    for (const BatchForm& form : kBatchCommands) {
        if (first != form.Option) {
            continue;
        }
        std::vector<std::string> flags;
        std::vector<std::string> rest = args;
        std::optional<std::string> format;
        if (form.Kind == Command::Diff) {
            format = TakeFormat(rest, problem);
            if (!problem.empty()) {
                return UsageError(problem);
            }
        }
        std::optional<std::vector<std::string>> operands =
            Operands(rest, 1, problem, form.Own, &flags);
        if (!operands) {
            return UsageError(problem);
        }
        CommandLine c;
        c.Kind = form.Kind;
        c.Strict = Given(flags, "--strict");
        c.Expert = Given(flags, "--expert");
        c.Force = Given(flags, "--force");
        c.Order = Given(flags, "--order");
        c.Json = format == "json";
        c.GermanUi = true;
        if (operands->size() > form.MinOperands && operands->back() == "en") {
            c.GermanUi = false;
            operands->pop_back();
        }
        if (operands->size() < form.MinOperands || operands->size() > form.MaxOperands) {
            return UsageError(std::string("wrong number of arguments for ") + form.Option);
        }
        if (form.Kind == Command::Set) {
            const std::string assignment = AssignmentProblem(*operands);
            if (!assignment.empty()) {
                return UsageError(assignment);
            }
        }
        c.Operands = std::move(*operands);
        return c;
    }
    if (first == "--screenshot") {
        std::optional<std::vector<std::string>> operands = Operands(args, 1, problem);
        if (!operands) {
            return UsageError(problem);
        }
        if (operands->empty() || operands->size() > 3) {
            return UsageError("wrong number of arguments for --screenshot");
        }
        CommandLine c;
        c.Kind = Command::Screenshot;
        c.Png = operands->front();
        c.Operands.assign(operands->begin() + 1, operands->end());
        c.GermanUi = WindowLanguageOf(c.Operands);
        return c;
    }
    std::optional<std::vector<std::string>> operands = Operands(args, 0, problem);
    if (!operands) {
        return UsageError(problem);
    }
    if (operands->size() > 2) {
        return UsageError("too many arguments");
    }
    CommandLine c;
    c.Operands = std::move(*operands);
    c.GermanUi = WindowLanguageOf(c.Operands);
    return c;
}

StartFile ResolveStartArgument(const std::string& argument, const Text& modelPath, bool linux,
                               const std::function<bool(const std::string&)>& fileExists) {
    if (fileExists(argument)) {
        return StartFile{argument, Text()};
    }
    const Text model = FieldOf(argument, ",", 1);
    Text path = (Contains(model, "/") || Contains(model, ":"))
                    ? model
                    : modelPath + model + "\\" + model + ".xml";
    if (linux) {
        CheckWord(path.size());
        ReplaceFirst(path, "\\/", "/");
        ReplaceAll(path, "\\", "/");
        if (!path.empty() && path.back() == '/') {
            path.pop_back();
        }
    } else {
        ReplaceAll(path, "/", "\\");
    }
    return StartFile{path, model};
}

Text ModelFolderOf(const std::string& foundFile) {
    Text folder = foundFile;
    for (int up = 0; up < 2; ++up) {
        const std::size_t cut = folder.find_last_of("\\/:");
        folder = cut == Text::npos ? Text() : folder.substr(0, cut);
    }
    const char separator = Contains(foundFile, "\\") ? '\\' : '/';
    return folder + separator;
}

}  // namespace kt
