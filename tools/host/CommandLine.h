#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <limits>
#include <vector>

namespace jhost
{
/** What an option takes: nothing, any text, a number, a whole number or a file it writes. */
enum class OptionType { flag, text, number, integer, output };

/** One option of a command, as the parser checks it and --help describes it. */
struct OptionSpec
{
    juce::String name;      // without the leading "--"
    OptionType type = OptionType::flag;
    juce::String value;     // what the value is, for --help ("HZ", "FILE")
    juce::String help;
    juce::String fallback;  // the value when the option is not given; empty: none
    double low = -std::numeric_limits<double>::infinity(), high = std::numeric_limits<double>::infinity();
    bool lowExcluded = false;
    bool repeats = false;   // may be given more than once (in order)
    juce::String extension; // output: the extension the file must have, empty: any
    /** Why a value is refused beyond its type and range; empty when it is taken. */
    std::function<juce::String (const juce::String&)> check;
    /** The file a value makes the command read (File() for none): no output may be that file. */
    std::function<juce::File (const juce::String&)> reads;
    bool readsFolder = false; // what reads gives is a folder read whole: no output may lie inside it

    OptionSpec& between (double lowest, double highest);
    /** Above lowest (excluded), at most highest. */
    OptionSpec& above (double lowest, double highest);
    OptionSpec& byDefault (const juce::String& text);
    OptionSpec& repeatable();
    OptionSpec& checkedBy (std::function<juce::String (const juce::String&)> why);
    /** The value names a file the command reads (relative to the working directory), or with
        folder a folder it reads whole; as is, or through readFile when given. */
    OptionSpec& readsFile (bool folder = false, std::function<juce::File (const juce::String&)> readFile = {});

    bool hasRange() const { return low > -std::numeric_limits<double>::infinity() || high < std::numeric_limits<double>::infinity(); }
    /** "1000 .. 768000" or "above 0 and at most 600". */
    juce::String rangeText() const;
};

OptionSpec flag (const char* name, const char* help);
OptionSpec text (const char* name, const char* value, const char* help);
OptionSpec number (const char* name, const char* value, const char* help);
OptionSpec whole (const char* name, const char* value, const char* help);
/** A file the command writes, with the extension it must have (empty: any). */
OptionSpec output (const char* name, const char* extension, const char* help);

/** An option that means something only with another, or nothing beside another. */
struct OptionRule
{
    bool needsOther;   // true: only with other; false: never with other
    juce::String option, other, reason;
};

OptionRule onlyWith (const char* option, const char* other, const char* reason);
OptionRule notWith (const char* option, const char* other, const char* reason);

/** A command's options: `--name value`, `--name=value` or a bare `--flag`, read against the
    options the command takes and the rules between them. */
class CommandLine
{
public:
    /** Reads the arguments after the command. False, with one line in error, for an option the
        command does not take, a value missing or where none belongs, a number that is not one or
        is out of its range, a value its option's check refuses, an option given twice that takes
        one value, a rule broken, an output that cannot be written or is a file the command reads
        (see checkOutputs), or a stray argument. */
    bool parse (const juce::StringArray& arguments, const std::vector<OptionSpec>& accepted,
                const std::vector<OptionRule>& rules, juce::String& error);

    bool has (const juce::String& name) const;
    /** The value given for name, else its default. */
    juce::String get (const juce::String& name) const;
    /** Every value given for name, in order (options that repeat). */
    juce::StringArray getAll (const juce::String& name) const;
    /** A number or integer option (checked by parse), else its default, else 0. */
    double getDouble (const juce::String& name) const;
    int getInt (const juce::String& name) const;

    /** Every (name, value) among the given names, in command-line order. */
    std::vector<std::pair<juce::String, juce::String>> inOrder (const juce::StringArray& names) const;

    /** The file an output option names (relative to the working directory); an empty File when
        it is not given. */
    juce::File outputFile (const juce::String& name) const;

private:
    const OptionSpec* spec (const juce::String& name) const;
    bool checkOutputs (juce::String& error) const;

    std::vector<OptionSpec> specs;
    std::vector<std::pair<juce::String, juce::String>> options;
};

/** How many characters at the start of text make a plain decimal number: an optional sign,
    digits with an optional point (".5" and "5." too), an optional exponent ("1e-3"); 0 when
    it does not start with one. No spaces, no hex, no "inf" or "nan". */
int decimalLength (const juce::String& text);

/** The whole text is a plain decimal number (see decimalLength) and finite. */
bool parseNumber (const juce::String& text, double& result);

/** A number as parseNumber takes it, whole and within int's range. */
bool parseInteger (const juce::String& text, int& result);
} // namespace jhost
