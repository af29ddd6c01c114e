#include "ui/FieldView.hpp"

#include <gtest/gtest.h>

namespace {

// The build puts the program's font beside it, as an installation does.
TEST(FieldViewFont, NoneUntilLoadedThenTheOneBesideTheProgram)
{
    FieldView view;
    EXPECT_EQ(view.font(), nullptr) << "the status text and the panels go without text";

    const Result<> loaded = view.loadFont(VIVARIUM_BINARY_DIR "/");
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    ASSERT_NE(view.font(), nullptr);
    EXPECT_EQ(view.font()->getInfo().family, "DejaVu Sans");
}

}
