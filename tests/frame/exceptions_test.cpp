/*
 * Checks the message texts of the exception classes and the ways they are caught: by reference to
 * the base CException, by pointer, and after copying. Some classes bring a fixed text, to which
 * CIndexOutOfBoundsException can append a detail, while CSyntaxException and CRuntimeException
 * carry the text they are given.
 */
#include "frame/exceptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The texts are compared as Shift-JIS bytes: the literals of this file are
// converted by the compiler exactly as the system's own are.
TEST(Exceptions, FixedTextsAreShiftJis) {
    const std::string text = CIndexOutOfBoundsException().getMessage();
    ASSERT_GE(text.size(), 2u);
    EXPECT_EQ(static_cast<unsigned char>(text[0]), 0x94);  // 配 = 94 7A
    EXPECT_EQ(static_cast<unsigned char>(text[1]), 0x7A);
    EXPECT_EQ(CNullPointerException().getMessage(), "Null pointerからのアクセス");
}

TEST(Exceptions, RuntimeExceptionReplacesAnEmptyMessage) {
    // Only an empty text is replaced by the default; CSyntaxException has no such default and
    // stays empty.
    EXPECT_EQ(CRuntimeException("").getMessage(), "実行時例外（範囲外の数値が指定されている)");
    EXPECT_EQ(CRuntimeException("x").getMessage(), "x");
    EXPECT_EQ(CSyntaxException("").getMessage(), "");
}

TEST(Exceptions, BaseHandlerCatchesEveryClassWithItsOwnText) {
    const std::vector<std::pair<std::function<void()>, std::string>> cases = {
        {[] { throw CIndexOutOfBoundsException(); }, "配列範囲外へのメモリへのアクセス"},
        {[] { throw CIndexOutOfBoundsException("no entry 4 in a.txt"); },
         "配列範囲外へのメモリへのアクセス: no entry 4 in a.txt"},
        {[] { throw CNullPointerException(); }, "Null pointerからのアクセス"},
        {[] { throw CInterruptedException(); }, "InterruptedException例外が発生"},
        {[] { throw CIllegalMonitorStateException(); }, "CIllegalMonitorStateException例外が発生"},
        {[] { throw CSyntaxException("構文"); }, "構文"},
        {[] { throw CRuntimeException("範囲"); }, "範囲"},
    };
    for (const auto& [thrower, text] : cases) {
        try {
            thrower();
            ADD_FAILURE() << "nothing thrown";
        } catch (const CException& e) {
            // The base reference still gives the thrown class's full text; a detail follows the
            // fixed text after a colon and a space.
            EXPECT_EQ(e.getMessage(), text);
        }
    }
}

TEST(Exceptions, CopyKeepsItsOwnMessage) {
    auto original = std::make_unique<CSyntaxException>("最初");
    CSyntaxException copy(*original);
    // Destroys the original first, so the copy cannot lean on its storage.
    original.reset();
    EXPECT_EQ(copy.getMessage(), "最初");
}

TEST(Exceptions, PointerHandlerCatchesThrownSyntaxPointer) {
    try {
        throw new CSyntaxException("これ以上ReturnScene出来ない");
    } catch (CException* e) {
        // A thrown pointer belongs to the handler, so it is deleted here through the base class.
        std::unique_ptr<CException> owned(e);
        EXPECT_EQ(owned->getMessage(), "これ以上ReturnScene出来ない");
    }
}

}  // namespace
