// Outside input repeated in messages: quoted, escaped, cut short.
#include <gtest/gtest.h>

#include <string>

#include "engine/QuotedText.h"

namespace {

// Fixes how text from outside looks once it stands in a message. Quoted handles a single text: it
// wraps, escapes and cuts it. SafeMessage takes a finished message and a list of inputs and does
// the same to their occurrences inside it. CommandLineInputs supplies that list from argv.
TEST(QuotedText, EscapesAndCutsWhatItQuotes) {
    struct Case {
        std::string_view why;
        std::string text;
        std::size_t limit;
        std::string quoted;
    };
    // The length 8 is given because a plain literal would end at the NUL. In the UTF-8 row a limit
    // of 3 would fall between the two bytes of one character, so only "ab" is kept. The size told
    // is that of the whole text, here 5 bytes.
    const Case cases[] = {
        {"plain text", "abc", 80, "\"abc\""},
        {"quotes and backslashes", "a\"b\\c", 80, "\"a\\\"b\\\\c\""},
        {"line ends, tabs and NUL", std::string("a\nb\r\tc\0d", 8), 80, "\"a\\nb\\r\\tc\\0d\""},
        {"an escape sequence and DEL", "\x1b[2J\x7f", 80, "\"\\x1b[2J\\x7f\""},
        {"a long text is cut and its size told", std::string(100, 'x'), 5, "\"xxxxx...\" (100 bytes)"},
        {"a cut never splits a UTF-8 character", "ab\xc3\xa9z", 3, "\"ab...\" (5 bytes)"},
        {"UTF-8 is kept as it is", "Gra\xc5\x82", 80, "\"Gra\xc5\x82\""},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::Quoted(c.text, c.limit), c.quoted) << c.why;
    // Only the quote sign in use needs a backslash.
    EXPECT_EQ(engine::Quoted("it's", 80, '\''), "'it\\'s'");
    // 50u << 20 is 52428800 bytes, yet the result stays short: 2 quotes, the default limit of 80
    // characters, 3 dots and the size.
    EXPECT_EQ(engine::Quoted(std::string(50u << 20, 'x')).size(), 2u + 80u + 3u + std::string(" (52428800 bytes)").size());
}

TEST(QuotedText, SafeMessageShortensTheInputsALibraryRepeats) {
    const std::string huge(5000, 'a');
    const std::string message = "--games: Value " + huge + " not in range\nRun with --help\n";
    // "--games" is listed too but comes out unchanged, and the line ends of the message survive.
    const std::string safe = engine::SafeMessage(message, {huge, "--games"});
    EXPECT_EQ(safe, "--games: Value \"" + std::string(80, 'a') + "...\" (5000 bytes) not in range\nRun with --help\n");

    EXPECT_EQ(engine::SafeMessage("bad value x\x1b[31m here\n", {"x\x1b[31m"}), "bad value \"x\\x1b[31m\" here\n");
    EXPECT_EQ(engine::SafeMessage("left \x07 alone?\n", {}), "left \\x07 alone?\n") << "other control bytes too";
}

TEST(QuotedText, TheInputsOfACommandLineAreItsWordsAndTheValuesAfterAnEqualsSign) {
    const char* argv[] = {"prog", "--games=12345", "trials", "--seed", "-1", nullptr};
    // The count 5 leaves out the closing nullptr. The program name is not an input, and
    // "--games=12345" gives two entries, the whole word and its value.
    EXPECT_EQ(engine::CommandLineInputs(5, argv),
              (std::vector<std::string_view>{"--games=12345", "12345", "trials", "--seed", "-1"}));
    // The value a parser names after "--games=" is quoted even when it came glued to its option.
    const std::string huge(200, '7');
    // The message repeats only the 200 digits, never the whole word, so a list with whole words
    // alone would find nothing to shorten.
    const std::string word = "--games=" + huge;
    const char* glued[] = {"prog", word.c_str(), nullptr};
    EXPECT_EQ(engine::SafeMessage("--games: Value " + huge + " not in range", engine::CommandLineInputs(2, glued)),
              "--games: Value \"" + std::string(80, '7') + "...\" (200 bytes) not in range");
}

}  // namespace
