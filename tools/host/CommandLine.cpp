/*
 * Turns a command's arguments into checked name and value pairs. The builder functions describe
 * the options and rules; parse copies those descriptions, reads the arguments in one pass, and
 * then tests the rules and the output files against the complete set. The pairs stay in
 * command-line order, which getAll and inOrder rely on, and the getters fall back on an option's
 * default, so they are of use only after parse has succeeded. The number parsers at the end serve
 * both the checks and the getters, so a value is read the same way in both.
 */
#include "CommandLine.h"

#include "OutputFile.h"

#include <cmath>
#include <cstdlib>

namespace jhost
{
OptionSpec& OptionSpec::between (double lowest, double highest)
{
    low = lowest;
    high = highest;
    // Cleared here so that a later between undoes an earlier above. For the same reason above
    // calls between first and sets the flag afterwards.
    lowExcluded = false;
    return *this;
}

OptionSpec& OptionSpec::above (double lowest, double highest)
{
    between (lowest, highest);
    lowExcluded = true;
    return *this;
}

OptionSpec& OptionSpec::byDefault (const juce::String& text)
{
    fallback = text;
    return *this;
}

OptionSpec& OptionSpec::repeatable()
{
    repeats = true;
    return *this;
}

OptionSpec& OptionSpec::checkedBy (std::function<juce::String (const juce::String&)> why)
{
    check = std::move (why);
    return *this;
}

OptionSpec& OptionSpec::readsFile (bool folder, std::function<juce::File (const juce::String&)> readFile)
{
    readsFolder = folder;
    // Without a reader of its own, the value is a path: a relative one is resolved against the
    // working directory, an absolute one stands as it is.
    reads = readFile ? std::move (readFile)
                     : [] (const juce::String& path) { return juce::File::getCurrentWorkingDirectory().getChildFile (path); };
    return *this;
}

juce::String OptionSpec::rangeText() const
{
    // Whole values print without a point, so 600 stays 600. Others get three decimals and lose the
    // trailing zeros: 0.25 becomes 0.250 and then 0.25.
    auto number = [] (double v) { return v == std::floor (v) ? juce::String ((juce::int64) v) : juce::String (v, 3).trimCharactersAtEnd ("0"); };
    if (lowExcluded)
        return "above " + number (low) + " and at most " + number (high);
    return number (low) + " .. " + number (high);
}

namespace
{
OptionSpec make (const char* name, OptionType type, const char* value, const char* help)
{
    // What is not set here keeps its default: no range, no fallback, one mention, no extra check.
    // The chained OptionSpec calls add those.
    OptionSpec spec;
    spec.name = name;
    spec.type = type;
    spec.value = value;
    spec.help = help;
    return spec;
}
} // namespace

OptionSpec flag (const char* name, const char* help) { return make (name, OptionType::flag, "", help); }
OptionSpec text (const char* name, const char* value, const char* help) { return make (name, OptionType::text, value, help); }
OptionSpec number (const char* name, const char* value, const char* help) { return make (name, OptionType::number, value, help); }
OptionSpec whole (const char* name, const char* value, const char* help) { return make (name, OptionType::integer, value, help); }

OptionSpec output (const char* name, const char* extension, const char* help)
{
    auto spec = make (name, OptionType::output, "FILE", help);
    spec.extension = extension;
    if (spec.extension.isNotEmpty())
        spec.value = "FILE" + spec.extension;
    return spec;
}

// The rule is looked at only when the first option is given, and its message starts with that
// option. A notWith pair needs one rule, not two, because it breaks only when both are there.
OptionRule onlyWith (const char* option, const char* other, const char* reason) { return { true, option, other, reason }; }
OptionRule notWith (const char* option, const char* other, const char* reason) { return { false, option, other, reason }; }

namespace
{
// Gives the reason a value is refused, or an empty string. The type comes first, then the range,
// and the option's own check last, so that check sees only text that has passed the others.
juce::String checkValue (const OptionSpec& spec, const juce::String& value)
{
    const auto option = "--" + spec.name;
    if (value.trim().isEmpty())
        return option + " needs a value";

    double number = 0.0;
    int whole = 0;
    if (spec.type == OptionType::number && ! parseNumber (value, number))
        return option + " takes a number, got \"" + value + "\"";
    if (spec.type == OptionType::integer)
    {
        if (! parseInteger (value, whole))
            return option + " takes a whole number, got \"" + value + "\"";
        number = whole;
    }
    // The upper end is included in both forms. With above (0, 600) the value 0 is refused and 600
    // passes; with between (0, 600) both pass.
    if ((spec.type == OptionType::number || spec.type == OptionType::integer) && spec.hasRange()
        && ! ((spec.lowExcluded ? number > spec.low : number >= spec.low) && number <= spec.high))
        return option + " must be " + spec.rangeText() + ", got " + value;
    return spec.check ? spec.check (value) : juce::String();
}
} // namespace

const OptionSpec* CommandLine::spec (const juce::String& name) const
{
    // The result points into specs, so it holds until the next parse replaces them.
    for (const auto& s : specs)
        if (name == s.name)
            return &s;
    return nullptr;
}

bool CommandLine::parse (const juce::StringArray& arguments, const std::vector<OptionSpec>& accepted,
                         const std::vector<OptionRule>& rules, juce::String& error)
{
    specs = accepted;
    options.clear();
    for (int i = 0; i < arguments.size(); ++i)
    {
        const auto& arg = arguments[i];
        // A bare "--" is refused here too, as it has no name after the dashes.
        if (! arg.startsWith ("--") || arg.length() < 3)
        {
            error = "unexpected argument \"" + arg + "\" (options start with --)";
            return false;
        }

        auto name = arg.substring (2);
        juce::String value;
        const bool inlineValue = name.containsChar ('=');
        if (inlineValue)
        {
            // The split is at the first "=", so --param=ID=VALUE gives the name param and the
            // value ID=VALUE.
            value = name.fromFirstOccurrenceOf ("=", false, false);
            name = name.upToFirstOccurrenceOf ("=", false, false);
        }

        const auto* s = spec (name);
        if (s == nullptr)
        {
            error = "unknown option --" + name + " (--help lists every option)";
            return false;
        }

        if (s->type == OptionType::flag)
        {
            if (inlineValue)
            {
                error = "--" + name + " takes no value";
                return false;
            }
        }
        else if (! inlineValue)
        {
            // A value never starts with "--": that is the next option, and this one has none.
            if (i + 1 >= arguments.size() || arguments[i + 1].startsWith ("--"))
            {
                error = "--" + name + " needs a value";
                return false;
            }
            // Moves i past the value, so that the loop does not read it as an option. A single
            // dash is fine, as in --ppq -4; a value that itself starts with two dashes has to be
            // written as --name=value.
            value = arguments[++i];
        }

        if (s->type != OptionType::flag)
            if (error = checkValue (*s, value); error.isNotEmpty())
                return false;

        // Tested before the new pair is stored, so has sees only earlier mentions.
        if (! s->repeats && has (name))
        {
            error = "--" + name + " is given twice; it takes one " + (s->type == OptionType::flag ? "mention" : "value");
            return false;
        }
        options.emplace_back (name, value);
    }

    // Rules wait until all arguments are read, so the order of the options does not matter. They
    // are broken when the other option is absent but needed, or present but excluded. has knows
    // nothing of defaults, so an option left at its default neither breaks nor satisfies a rule.
    for (const auto& rule : rules)
        if (has (rule.option) && has (rule.other) != rule.needsOther)
        {
            error = "--" + rule.option + (rule.needsOther ? " means nothing without --" : " means nothing with --") + rule.other
                    + ": " + rule.reason;
            return false;
        }

    return checkOutputs (error);
}

bool CommandLine::checkOutputs (juce::String& error) const
{
    // What the command reads: every value of an option that names a file, or its default.
    struct Read
    {
        juce::String option;
        juce::File file;
        bool folder;
    };
    std::vector<Read> reads;
    for (const auto& s : specs)
        if (s.reads)
        {
            auto values = getAll (s.name);
            // A default is read just like a given value, so it has to be guarded as well: an
            // output inside the default bundle is refused even without --plugin.
            if (values.isEmpty() && s.fallback.isNotEmpty())
                values.add (s.fallback);
            for (const auto& value : values)
                if (const auto file = s.reads (value); file != juce::File())
                    reads.push_back ({ s.name, file, s.readsFolder });
        }

    std::vector<std::pair<juce::String, juce::File>> outputs;
    for (const auto& [name, value] : options)
    {
        const auto* s = spec (name);
        if (s == nullptr || s->type != OptionType::output)
            continue;

        // The tests on the path come before checkWritable, so a clash is reported as such. Each
        // output is compared with those already accepted, which covers each pair once.
        const auto file = outputFile (name);
        if (file.isDirectory())
        {
            error = "--" + name + " names a folder: " + file.getFullPathName();
            return false;
        }
        if (s->extension.isNotEmpty() && ! file.hasFileExtension (s->extension))
        {
            error = "--" + name + " writes a " + s->extension.substring (1).toUpperCase() + " file: its name must end in "
                    + s->extension + ", got " + file.getFileName();
            return false;
        }
        for (const auto& [otherName, other] : outputs)
            if (sameFile (other, file))
            {
                error = "--" + otherName + " and --" + name + " name the same file: " + file.getFullPathName();
                return false;
            }
        for (const auto& read : reads)
            if (read.folder ? isInside (file, read.file) : sameFile (file, read.file))
            {
                error = "--" + name + (read.folder ? " lies inside the bundle --" + read.option + " loads: "
                                                   : " is the file --" + read.option + " reads: ")
                        + file.getFullPathName() + " (an output never replaces what the command reads)";
                return false;
            }
        // checkWritable puts its reason in error, and the line below adds the option in front of
        // it.
        if (! checkWritable (file, error))
        {
            error = "--" + name + ": " + error;
            return false;
        }
        outputs.emplace_back (name, file);
    }
    return true;
}

bool CommandLine::has (const juce::String& name) const
{
    for (const auto& o : options)
        if (o.first == name)
            return true;
    return false;
}

juce::String CommandLine::get (const juce::String& name) const
{
    // For an option that repeats this is the first value given; getAll has the rest.
    for (const auto& o : options)
        if (o.first == name)
            return o.second;
    const auto* s = spec (name);
    return s != nullptr ? s->fallback : juce::String();
}

juce::StringArray CommandLine::getAll (const juce::String& name) const
{
    juce::StringArray values;
    for (const auto& o : options)
        if (o.first == name)
            values.add (o.second);
    return values;
}

double CommandLine::getDouble (const juce::String& name) const
{
    double v = 0.0;
    // An option with neither value nor default gives 0 too, so a caller that must tell the two
    // apart asks has first.
    return parseNumber (get (name), v) ? v : 0.0;
}

int CommandLine::getInt (const juce::String& name) const
{
    int v = 0;
    return parseInteger (get (name), v) ? v : 0;
}

std::vector<std::pair<juce::String, juce::String>> CommandLine::inOrder (const juce::StringArray& names) const
{
    std::vector<std::pair<juce::String, juce::String>> result;
    for (const auto& o : options)
        if (names.contains (o.first))
            result.push_back (o);
    return result;
}

juce::File CommandLine::outputFile (const juce::String& name) const
{
    return has (name) ? juce::File::getCurrentWorkingDirectory().getChildFile (get (name)) : juce::File();
}

// Works out the length by hand and converts nothing. "2.5e-3 s" gives 6, "300Hz" gives 3, and "."
// or "+" gives 0, since at least one digit is needed before any exponent.
int decimalLength (const juce::String& text)
{
    const auto utf8 = text.toStdString();
    const auto isDigit = [&utf8] (size_t i) { return i < utf8.size() && utf8[i] >= '0' && utf8[i] <= '9'; };
    size_t i = 0;
    if (i < utf8.size() && (utf8[i] == '+' || utf8[i] == '-'))
        ++i;
    size_t digits = 0;
    for (; isDigit (i); ++i)
        ++digits;
    if (i < utf8.size() && utf8[i] == '.')
        for (++i; isDigit (i); ++i)
            ++digits;
    if (digits == 0)
        return 0;

    // An exponent counts only with its digits: "2e" is the number 2 and the text "e".
    if (i < utf8.size() && (utf8[i] == 'e' || utf8[i] == 'E'))
    {
        // j looks ahead while i stays at the end of the mantissa; i moves on only once a digit
        // follows the e and its sign. So "2e+" gives 1.
        auto j = i + 1;
        if (j < utf8.size() && (utf8[j] == '+' || utf8[j] == '-'))
            ++j;
        if (isDigit (j))
        {
            while (isDigit (j))
                ++j;
            i = j;
        }
    }
    return (int) i; // ASCII throughout, so bytes are characters
}

bool parseNumber (const juce::String& text, double& result)
{
    const auto length = decimalLength (text);
    // Anything left over refuses the whole text, spaces included. This also keeps spellings that
    // strtod would accept, such as hex or inf, from reaching it.
    if (length == 0 || length != text.length())
        return false;

    const auto utf8 = text.toStdString();
    const double v = std::strtod (utf8.c_str(), nullptr);
    // Well-formed digits can still overflow: "1e999" becomes infinity and is refused. On failure
    // result keeps its old value.
    if (! std::isfinite (v))
        return false;

    result = v;
    return true;
}

bool parseInteger (const juce::String& text, int& result)
{
    double v = 0.0;
    // The range is tested before the cast, because converting a double outside int's range is
    // undefined. "1e3" gives 1000 and "5." gives 5, while "2.5" is refused.
    if (! parseNumber (text, v) || v != std::floor (v) || v < (double) std::numeric_limits<int>::min()
        || v > (double) std::numeric_limits<int>::max())
        return false;
    result = (int) v;
    return true;
}
} // namespace jhost
