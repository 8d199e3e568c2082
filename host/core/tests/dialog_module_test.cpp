// Open and save dialogs: options reach the system dialog, picks join the file-access scope before
// the page hears of them, cancelling answers null.

#include "core_fakes.hpp"

namespace vellix::core::testing {
namespace {

class DialogModule : public CoreHarness {
 protected:
  TempDir tmp;
};

TEST_F(DialogModule, ImportDialogOptionsReachTheWindowAndThePickIsAllowed) {
  const auto file = tmp / "backup.vellix";
  write_bytes(file, "{}");
  bool allowed_when_answered = false;
  ReplyProbe probe([&] { allowed_when_answered = scope.allows(file); });
  dispatch_core("Dialog",
                {{"cmd", "openDialog"},
                 {"options",
                  {{"title", "Import"},
                   {"multiple", false},
                   {"defaultPath", tmp.path().string()},
                   {"filters", {{{"name", "Vellix"}, {"extensions", {"vellix"}}}}}}}},
                "main", ctx, probe.reply());
  ASSERT_TRUE(main_window.open_options.has_value());
  const auto& options = *main_window.open_options;
  EXPECT_EQ(options.title, "Import");
  EXPECT_FALSE(options.multiple);
  EXPECT_FALSE(options.directory);
  EXPECT_EQ(options.default_path, tmp.path().string());
  ASSERT_EQ(options.filters.size(), 1u);
  EXPECT_EQ(options.filters[0].name, "Vellix");
  EXPECT_EQ(options.filters[0].extensions, std::vector<std::string>{"vellix"});
  EXPECT_FALSE(probe.answered());  // waits for the user

  EXPECT_FALSE(scope.allows(file));
  main_window.open_done(std::vector<std::string>{file.string()});
  const auto answer = probe.wait();
  EXPECT_TRUE(answer.outcome.ok);
  EXPECT_EQ(answer.outcome.value, file.string());
  // Allowed by the time the answer arrives: the page's next command is the read.
  EXPECT_TRUE(allowed_when_answered);
  EXPECT_EQ(value_of("Fs", {{"cmd", "readTextFile"}, {"path", file.string()}}), "{}");
  EXPECT_FALSE(scope.allows(tmp / "other.vellix"));
}

TEST_F(DialogModule, MultiplePicksAnswerAnArrayAndAllJoinTheScope) {
  ReplyProbe probe;
  dispatch_core("Dialog", {{"cmd", "openDialog"}, {"options", {{"multiple", true}}}}, "main", ctx,
                probe.reply());
  const std::vector<std::string> picks = {(tmp / "a.txt").string(), (tmp / "b.txt").string()};
  main_window.open_done(picks);
  EXPECT_EQ(probe.wait().outcome.value, nlohmann::json(picks));
  EXPECT_TRUE(scope.allows(tmp / "a.txt"));
  EXPECT_TRUE(scope.allows(tmp / "b.txt"));
  EXPECT_FALSE(scope.allows(tmp / "c.txt"));
}

TEST_F(DialogModule, PickedFolderJoinsWithOrWithoutSubfolders) {
  for (const bool recursive : {false, true}) {
    SCOPED_TRACE(recursive);
    FileScope fresh;
    CoreContext scoped{windows,          main_thread,          workers,          fresh,
                       ctx.import_offer, ctx.open_with_system, ctx.exit_process, ctx.app_name,
                       ctx.app_version,  ctx.framework_version};
    ReplyProbe probe;
    dispatch_core(
        "Dialog",
        {{"cmd", "openDialog"}, {"options", {{"directory", true}, {"recursive", recursive}}}},
        "main", scoped, probe.reply());
    ASSERT_TRUE(main_window.open_options.has_value());
    EXPECT_TRUE(main_window.open_options->directory);
    main_window.open_done(std::vector<std::string>{(tmp / "box").string()});
    EXPECT_EQ(probe.wait().outcome.value, (tmp / "box").string());
    EXPECT_TRUE(fresh.allows(tmp / "box/top.txt"));
    EXPECT_EQ(fresh.allows(tmp / "box/inner/deep.txt"), recursive);
  }
}

TEST_F(DialogModule, CancellingAnswersNullAndAllowsNothing) {
  ReplyProbe open_probe, save_probe;
  dispatch_core("Dialog", {{"cmd", "openDialog"}, {"options", nlohmann::json::object()}}, "main",
                ctx, open_probe.reply());
  main_window.open_done(std::nullopt);
  EXPECT_TRUE(open_probe.wait().outcome.value.is_null());
  dispatch_core("Dialog", {{"cmd", "saveDialog"}, {"options", {{"title", "Export To"}}}}, "main",
                ctx, save_probe.reply());
  main_window.save_done(std::nullopt);
  const auto answer = save_probe.wait();
  EXPECT_TRUE(answer.outcome.ok);
  EXPECT_TRUE(answer.outcome.value.is_null());
  EXPECT_FALSE(scope.allows(tmp.path()));
}

TEST_F(DialogModule, ExportRoundTripThroughTheSaveDialog) {
  const auto file = tmp / "notes.txt";
  bool allowed_when_answered = false;
  ReplyProbe probe([&] { allowed_when_answered = scope.allows(file); });
  dispatch_core(
      "Dialog",
      {{"cmd", "saveDialog"},
       {"options",
        {{"title", "Export To"}, {"filters", {{{"name", "Text"}, {"extensions", {"txt"}}}}}}}},
      "main", ctx, probe.reply());
  ASSERT_TRUE(main_window.save_options.has_value());
  EXPECT_EQ(main_window.save_options->title, "Export To");
  ASSERT_EQ(main_window.save_options->filters.size(), 1u);
  EXPECT_EQ(main_window.save_options->filters[0].extensions, std::vector<std::string>{"txt"});
  main_window.save_done(platform::SavePick{file.string(), 0});
  EXPECT_EQ(probe.wait().outcome.value, file.string());
  EXPECT_TRUE(allowed_when_answered);

  EXPECT_TRUE(
      value_of("Fs", {{"cmd", "writeFile"}, {"path", file.string()}, {"contents", {104, 105}}})
          .is_null());
  EXPECT_EQ(read_bytes(file), "hi");
  EXPECT_FALSE(
      call("Fs",
           {{"cmd", "writeFile"}, {"path", (tmp / "elsewhere.txt").string()}, {"contents", {104}}})
          .outcome.ok);
}

// Shows the save dialog for `filters` and answers it with `typed` and the type at `chosen`.
class SaveDialogPick : public DialogModule {
 protected:
  const nlohmann::json types = {{{"name", "Vellix"}, {"extensions", {"vellix"}}},
                                {{"name", "Text"}, {"extensions", {"txt", "text"}}}};

  ReplyProbe show(const nlohmann::json& filters = nullptr) {
    ReplyProbe probe;
    dispatch_core(
        "Dialog",
        {{"cmd", "saveDialog"},
         {"options", {{"title", "Export To"}, {"filters", filters.is_null() ? types : filters}}}},
        "main", ctx, probe.reply());
    return probe;
  }

  // Runs what the pick posted to the main thread until the page is answered or the dialog is
  // shown again.
  Answer settle(const ReplyProbe& probe) {
    const int shown = main_window.save_dialogs_shown;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!probe.answered() && main_window.save_dialogs_shown == shown &&
           std::chrono::steady_clock::now() < give_up) {
      main_thread.run_pending();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return probe.answered() ? probe.wait() : Answer{service::Outcome::error("<shown again>"), {}};
  }
};

TEST_F(SaveDialogPick, ANameWithoutExtensionGetsTheChosenTypesOne) {
  struct Case {
    std::string typed;
    std::optional<std::size_t> type;
    std::string written;
  };
  const std::vector<Case> cases = {
      {"backup", 0, "backup.vellix"},
      {"backup", 1, "backup.txt"},
      {"backup", std::nullopt, "backup.vellix"},  // the dialog could not tell: the first type
      {"backup.", 0, "backup.vellix"},
      {"backup.vellix", 0, "backup.vellix"},
      {"backup.VELLIX", 0, "backup.VELLIX"},
      {"notes.json", 0, "notes.json"},  // an extension the user typed stays
      {"notes.txt", 0, "notes.txt"},
      {"trip 2025", 1, "trip 2025.txt"},
  };
  for (const auto& [typed, type, written] : cases) {
    SCOPED_TRACE(typed);
    auto probe = show();
    main_window.save_done(platform::SavePick{(tmp / typed).string(), type});
    const auto answer = settle(probe);
    ASSERT_TRUE(answer.outcome.ok) << answer.outcome.value.dump();
    EXPECT_EQ(answer.outcome.value, (tmp / written).string());
    // The completed name is the one the page may write.
    EXPECT_TRUE(scope.allows(tmp / written));
  }
  EXPECT_FALSE(scope.allows(tmp / "backup"));
}

TEST_F(SaveDialogPick, TypesWithoutAPlainExtensionLeaveTheNameAsTyped) {
  const std::vector<nlohmann::json> filters = {
      nlohmann::json::array(),
      {{{"name", "Any"}, {"extensions", nlohmann::json::array()}}},
      {{{"name", "Up"}, {"extensions", {"../../x"}}}},
      {{{"name", "Slash"}, {"extensions", {"a/b"}}}},
      {{{"name", "Glob"}, {"extensions", {"*"}}}},
      {{{"name", "Empty"}, {"extensions", {""}}}},
  };
  for (const auto& filter : filters) {
    SCOPED_TRACE(filter.dump());
    auto probe = show(filter);
    main_window.save_done(platform::SavePick{(tmp / "backup").string(), 0});
    EXPECT_EQ(settle(probe).outcome.value, (tmp / "backup").string());
  }
}

TEST_F(SaveDialogPick, AnExistingFileOfTheCompletedNameIsOfferedAgainNotOverwritten) {
  write_bytes(tmp / "backup.vellix", "kept");
  auto probe = show();
  main_window.save_done(platform::SavePick{(tmp / "backup").string(), 0});
  settle(probe);
  // Shown again with the completed name filled in, so that the dialog asks before replacing.
  ASSERT_EQ(main_window.save_dialogs_shown, 2);
  EXPECT_FALSE(probe.answered());
  EXPECT_EQ(main_window.save_options->default_path, (tmp / "backup.vellix").string());
  EXPECT_EQ(main_window.save_options->filters.size(), 2u);
  EXPECT_FALSE(scope.allows(tmp / "backup.vellix"));

  // Confirmed there (the dialog asked and the user said replace): now it is the answer.
  main_window.save_done(platform::SavePick{(tmp / "backup.vellix").string(), 0});
  const auto answer = settle(probe);
  EXPECT_EQ(answer.outcome.value, (tmp / "backup.vellix").string());
  EXPECT_TRUE(scope.allows(tmp / "backup.vellix"));
  EXPECT_EQ(read_bytes(tmp / "backup.vellix"), "kept");
}

TEST_F(SaveDialogPick, CancellingTheDialogShownAgainAnswersNull) {
  write_bytes(tmp / "backup.vellix", "kept");
  auto probe = show();
  main_window.save_done(platform::SavePick{(tmp / "backup").string(), 0});
  settle(probe);
  ASSERT_EQ(main_window.save_dialogs_shown, 2);
  main_window.save_done(std::nullopt);
  EXPECT_TRUE(probe.wait().outcome.value.is_null());
  EXPECT_FALSE(scope.allows(tmp / "backup.vellix"));
}

TEST_F(DialogModule, MalformedOptionsShowNoDialog) {
  const std::vector<std::pair<nlohmann::json, std::string>> cases = {
      {{{"title", 5}},
       "invalid args `title` for command `openDialog`: invalid type: integer `5`, expected a "
       "string"},
      {{{"multiple", "yes"}},
       "invalid args `multiple` for command `openDialog`: invalid type: string \"yes\", expected "
       "a boolean"},
      {{{"filters", {{{"name", "Vellix"}}}}}, "command openDialog missing required key extensions"},
      {{{"filters", {{{"name", "Vellix"}, {"extensions", {1}}}}}},
       "invalid args `extensions` for command `openDialog`: invalid type: integer `1`, expected "
       "a string"},
  };
  for (const auto& [options, error] : cases) {
    SCOPED_TRACE(options.dump());
    EXPECT_EQ(error_of("Dialog", {{"cmd", "openDialog"}, {"options", options}}), error);
  }
  EXPECT_FALSE(main_window.open_options.has_value());
}

TEST_F(DialogModule, SenderWithoutAWindowIsRefused) {
  ReplyProbe probe;
  dispatch_core("Dialog", {{"cmd", "saveDialog"}}, "gone", ctx, probe.reply());
  EXPECT_EQ(probe.wait().outcome.value, "webview not found: invalid label or it was closed");
}

}  // namespace
}  // namespace vellix::core::testing
