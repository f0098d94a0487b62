#include "cli/CommandLine.h"

#include "platform/Ttunit.h"

namespace kt {

namespace {

struct BatchSpec {
    const char* Option;
    Command Kind;
    std::size_t MinOperands;
    std::size_t MaxOperands;
};

constexpr BatchSpec kBatchCommands[] = {
    {"--dump", Command::Dump, 1, 1},
    {"--normalise", Command::Normalise, 1, 1},
    {"--catalogue", Command::Catalogue, 0, 0},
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
// operand; none when an unknown option stands among them.
std::optional<std::vector<std::string>> Operands(const std::vector<std::string>& args,
                                                 std::size_t from, std::string& problem) {
    std::vector<std::string> operands;
    bool onlyOperands = false;
    for (std::size_t i = from; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (!onlyOperands && a == "--") {
            onlyOperands = true;
        } else if (!onlyOperands && LooksLikeOption(a)) {
            problem = "unknown option " + a;
            return std::nullopt;
        } else {
            operands.push_back(a);
        }
    }
    return operands;
}

}  // namespace

std::optional<bool> WindowLanguage(const std::string& first, const std::string& second) {
    if (first.empty() && second.empty()) {
        return std::nullopt;
    }
    return !(!second.empty() && Contains("en", second));
}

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
    for (const BatchSpec& spec : kBatchCommands) {
        if (first != spec.Option) {
            continue;
        }
        std::optional<std::vector<std::string>> operands = Operands(args, 1, problem);
        if (!operands) {
            return UsageError(problem);
        }
        CommandLine c;
        c.Kind = spec.Kind;
        c.GermanUi = true;
        if (operands->size() > spec.MinOperands && operands->back() == "en") {
            c.GermanUi = false;
            operands->pop_back();
        }
        if (operands->size() < spec.MinOperands || operands->size() > spec.MaxOperands) {
            return UsageError(std::string("wrong number of arguments for ") + spec.Option);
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
        const std::string file = c.Operands.size() > 0 ? c.Operands[0] : std::string();
        const std::string language = c.Operands.size() > 1 ? c.Operands[1] : std::string();
        c.GermanUi = WindowLanguage(file, language);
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
    const std::string file = c.Operands.size() > 0 ? c.Operands[0] : std::string();
    const std::string language = c.Operands.size() > 1 ? c.Operands[1] : std::string();
    c.GermanUi = WindowLanguage(file, language);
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
