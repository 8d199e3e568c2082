/*
 * Runs answer() on small callables and checks that what they return or throw arrives as an
 * Outcome. Each test makes a Probe, passes its Reply to answer() and reads the recorded outcome
 * straight afterwards, so the tests count on the callable having run and replied before answer()
 * returns.
 */
#include "service/answer.hpp"

#include <optional>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vellix::service {
namespace {

// The Reply captures this Probe by pointer, so the Probe has to stay alive and in place while the
// Reply can still be called. The count is separate because outcome keeps only the latest answer
// and would hide a second one.
struct Probe {
  std::optional<Outcome> outcome;
  int answers = 0;
  Reply reply() {
    return Reply([this](Outcome o) {
      ++answers;
      outcome = std::move(o);
    });
  }
};

TEST(Answer, GivesWhatTheWorkReturnsInEitherFormOnce) {
  Probe value;
  answer(value.reply(), [] { return nlohmann::json{{"rows", 2}}; });
  ASSERT_TRUE(value.outcome && value.outcome->ok);
  EXPECT_EQ(value.outcome->parsed_value(), (nlohmann::json{{"rows", 2}}));
  EXPECT_EQ(value.answers, 1);

  Probe text;
  answer(text.reply(), [] { return JsonText{R"([{"id":1}])"}; });
  ASSERT_TRUE(text.outcome && text.outcome->ok);
  EXPECT_EQ(text.outcome->json_text, R"([{"id":1}])") << "the text goes on unchanged";

  Probe plain;
  answer(plain.reply(), [] { return std::string("main"); });
  ASSERT_TRUE(plain.outcome && plain.outcome->ok);
  EXPECT_EQ(plain.outcome->value, "main");
}

TEST(Answer, TurnsWhatTheWorkThrowsIntoOneErrorAnswer) {
  Probe known;
  answer(known.reply(), []() -> nlohmann::json { throw std::runtime_error("disk full"); });
  ASSERT_TRUE(known.outcome);
  EXPECT_FALSE(known.outcome->ok);
  EXPECT_EQ(known.outcome->value, "disk full");
  EXPECT_EQ(known.answers, 1);

  Probe unknown;
  // An int is not a std::exception and carries no text, so a fixed sentence is expected in its
  // place.
  answer(unknown.reply(), []() -> nlohmann::json { throw 42; });
  ASSERT_TRUE(unknown.outcome);
  EXPECT_FALSE(unknown.outcome->ok);
  EXPECT_EQ(unknown.outcome->value, "the command failed for an unknown reason");
}

}  // namespace
}  // namespace vellix::service
