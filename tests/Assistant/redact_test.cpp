#include "Assistant/Redact.h"

#include <gtest/gtest.h>

using namespace kivo;

TEST(Redact, MasksEachKindOfSecretAndLeavesLookAlikes)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        // Secret keys: the prefix and at least six more key characters.
        {"key sk-abc123 end", "key ••• end"},
        {"key sk-abc12 end", "key sk-abc12 end"},
        {"sk-ant-api03-Ab_cd-EF", "•••"},
        {"SK-abcdefgh", "SK-abcdefgh"},
        // Google keys: the prefix and at least ten more.
        {"AIzaSyA1234567", "•••"},
        {"AIzaSyA123456", "AIzaSyA123456"},
        {"aizaSyA1234567890", "aizaSyA1234567890"},
        // Bearer tokens in any case, with the white space before them.
        {"Authorization: Bearer abc.DEF~+/=-", "Authorization: •••"},
        {"BEARER\ttok", "•••"},
        {"bearer", "bearer"},
        // E-mail addresses.
        {"mail kim.minji+kivo@example.co.kr now", "mail ••• now"},
        {"name@host", "name@host"},
        // Around Korean text, every occurrence.
        {"키 sk-abcdef1234 와 a@b.io 그리고 c@d.io", "키 ••• 와 ••• 그리고 •••"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Redact::masked(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected)) << c.text;
}
