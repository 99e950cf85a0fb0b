// Records of other shogi programs through File > Open and File > Save, the command line and a
// dropped file.

#include <sys/stat.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QFileDialog>
#include <QMainWindow>
#include <QTest>
#include <QUrl>
#include <cstring>
#include <sstream>

#include "app_fixture.h"
#include "kifu/commands.h"
#include "kifu/encoding.h"
#include "kifu/formats.h"
#include "tests/support/ban_check.h"
#include "ui/sg_args.h"
#include "ui/sg_flags.h"

namespace {

constexpr char kLoaded[] = "棋譜を読み込みました";

// One game, a capture with promotion, a recapture and a drop, in every form the board reads.
constexpr char kKqv[] =
    "# \r\n5\r\n6 6 6 5 0\r\n2 2 2 3 0\r\n7 7 1 1 1\r\n2 0 1 1 0\r\n9 2 3 4 0\r\n";
constexpr char kKif[] =
    "手合割：平手\r\n"
    "手数----指手---------消費時間--\r\n"
    "   1 ７六歩(77)   ( 0:01/00:00:01)\r\n"
    "   2 ３四歩(33)   ( 0:02/00:00:02)\r\n"
    "   3 ２二角成(88) ( 0:01/00:00:02)\r\n"
    "   4 同　銀(31)   ( 0:03/00:00:05)\r\n"
    "   5 ４五角打     ( 0:01/00:00:03)\r\n"
    "   6 投了\r\n";
constexpr char kKi2[] =
    "手合割：平手\r\n"
    "▲７六歩    △３四歩    ▲２二角成  △同銀      ▲４五角打\r\n"
    "まで5手で後手の勝ち\r\n";
constexpr char kCsa[] =
    "V2.2\nN+sente\nN-gote\nPI\n+\n+7776FU\n-3334FU\n+8822UM\n-3122GI\n+0045KA\n%TORYO\n";
constexpr char kUsi[] = "position startpos moves 7g7f 3c3d 8h2b+ 3a2b B*4e\n";

std::string ShiftJis(const std::string& utf8) {
  std::string out;
  std::size_t bad = 0;
  EXPECT_TRUE(Utf8ToCp932(utf8, &out, &bad)) << bad;
  return out;
}

// What `rezo-kifu export --to FORMAT` writes for the record at `kqv`.
std::string Exported(const std::string& format, const std::string& kqv) {
  std::ostringstream out, err;
  EXPECT_EQ(RunKifu({"export", "--to", format, kqv}, out, err), 0) << err.str();
  return out.str();
}

class KifuTest : public FileTest {
 protected:
  // The board, hands and history after opening `path`, and the caption and status it left.
  struct Opened {
    std::string ban;
    std::string caption;
    std::string status;
  };
  Opened OpenAndLook(const std::string& path) {
    ChooseMenu("ファイル(&F)", "新規(&N)");
    Open(path);
    return {DescribeBan(Game()), form->Caption(), Status()};
  }
  // A game played by clicks: two pawn moves and a bishop trade.
  void PlayGame() {
    Play(6, 6, 6, 5);
    Play(2, 2, 2, 3);
    Play(7, 7, 1, 1);  // promotes (the promotion question is answered Yes)
    Play(2, 0, 1, 1);
  }
};

TEST_F(KifuTest, EachFormatOpensAsItsKqv) {
  ASSERT_TRUE(dir.isValid());
  const std::string kqv = Path("game.kqv");
  WriteAll(kqv, kKqv);
  const Opened expected = OpenAndLook(kqv);
  ASSERT_EQ(expected.status, kLoaded);
  ASSERT_EQ(Game().MoveCount(), 5);
  struct Row {
    const char* name;
    std::string bytes;
  };
  const Row rows[] = {
      {"game.kif", ShiftJis(kKif)},
      {"game.kifu", kKif},
      {"utf8.kif", kKif},
      {"GAME.KIF", ShiftJis(kKif)},
      {"game.csa", kCsa},
      {"game.usi", kUsi},
      {"sjis.kifu", ShiftJis(kKif)},
      {"bom.kifu", "\xEF\xBB\xBF" + std::string(kKif)},
      {"game.ki2", ShiftJis(kKi2)},
      {"game.ki2u", kKi2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string path = Path(row.name);
    WriteAll(path, row.bytes);
    const Opened got = OpenAndLook(path);
    EXPECT_EQ(got.ban, expected.ban);
    EXPECT_EQ(got.caption, path);
    EXPECT_EQ(got.status, kLoaded);
    EXPECT_EQ(BanInvariantError(Game()), "");
  }
  ChooseMenu("実行(&R)", "一手戻す(&B)");  // the opened plies are the game's own history
  EXPECT_EQ(Game().MoveCount(), 4);
  EXPECT_EQ(Game().Mochi(Sente)->size(), 1u);
}

// What a refused Open must leave alone: the position, hands, history, selection and caption.
TEST_F(KifuTest, RefusedRecordsKeepTheGame) {
  ASSERT_TRUE(dir.isValid());
  PlayGame();
  Save(Path("mine.kqv"));
  ClickSquare(1, 6);  // a piece selected
  const std::string before = DescribeBan(Game());
  struct Row {
    const char* name;
    std::string bytes;
  };
  const Row rows[] = {
      {"unknown handicap.kif", "手合割：トンボ\r\n   1 ３四歩(33)\r\n"},  // no start known
      {"diagram.kif", "後手の持駒：なし\r\n  ９ ８ ７ ６ ５ ４ ３ ２ １\r\n"},
      {"diagram.csa", "V2.2\nP1 * -KE-GI-KI-OU-KI-GI-KE-KY\nP1\n+\n"},  // a row given twice
      {"damaged.kif", "   1 ７六歩(77)\r\n   2 ３四猫(33)\r\n"},
      {"binary.csa", std::string("PI\n+\n+7776FU\n\0\0\0", 14)},
      {"first ply refused.usi", "position startpos moves 7g7e\n"},
      {"unknown.txt", kUsi},
      {"no-extension", kUsi},
      {"position.sfen", "lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL b - 1\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string path = Path(row.name);
    WriteAll(path, row.bytes);
    Open(path);
    EXPECT_EQ(DescribeBan(Game()), before);
    EXPECT_EQ(sgFlags.BanSelected(), 1);
    EXPECT_EQ(form->Caption(), Path("mine.kqv"));
    EXPECT_TRUE(SaysWhy(Status(), kLoadFailed));
  }
  const std::string fifo = Path("pipe.kif");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string folder = Path("folder.csa");
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  for (const std::string& path : {fifo, folder}) {
    SCOPED_TRACE(path);
    form->OpenFile(path);  // the dialog will not choose a pipe or a folder
    EXPECT_EQ(DescribeBan(Game()), before);
    EXPECT_TRUE(SaysWhy(Status(), kLoadFailed));
  }
  EXPECT_TRUE(asked.size() == 1u) << "only the promotion was asked";
}

// A refused Open says why in the window's words, on the line the record tool names.
TEST_F(KifuTest, RefusedOpenSaysWhyOnTheLineTheRecordToolNames) {
  ASSERT_TRUE(dir.isValid());
  const struct {
    const char* name;
    std::string bytes;
    const char* status;
  } rows[] = {
      {"piece.kif", "   1 ７六歩(77)\r\n   2 ３四猫(33)\r\n",
       "棋譜を読み込めませんでした: 2行目: 駒の名前が読めません"},
      {"statement.csa", "V2.2\nPI\n+\n+7776FU\nhello\n",
       "棋譜を読み込めませんでした: 5行目: CSA形式の行として読めません"},
      {"side.csa", "PI\n+\n-3334FU\n",
       "棋譜を読み込めませんでした: 3行目: 先手の手番に後手の指し手があります"},
      {"drop.kif", "   1 ５五角打\r\n",
       "棋譜を読み込めませんでした: 1行目: 1手目: 持駒にない駒を打っています"},
      {"nul.kif", std::string("   1 ７六歩(77)\r\n") + '\0' + "x",
       "棋譜を読み込めませんでした: 2行目: 文字でないデータがあります"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string path = Path(row.name);
    WriteAll(path, row.bytes);
    Open(path);
    EXPECT_EQ(Status(), row.status);
    std::ostringstream out, err;
    EXPECT_NE(RunKifu({"import", path, "-o", Path("out.kqv")}, out, err), 0);
    const std::string line = err.str().substr(err.str().find(row.name) + strlen(row.name) + 1);
    const std::string shown = Status().substr(Status().find(": ") + 2);
    EXPECT_EQ(line.substr(0, line.find(':')), shown.substr(0, shown.find("行目"))) << err.str();
  }
  const struct {
    const char* name;
    const char* bytes;
    const char* status;
  } files[] = {
      {"missing.kif", nullptr, "棋譜を読み込めませんでした: ファイルがありません"},
      {"cut.kqv", "# \r\n3\r\n6 6 6 5 0\r\n",
       "棋譜を読み込めませんでした: 3行目: 棋譜が途中で切れているか壊れています"},
  };
  for (const auto& row : files) {
    SCOPED_TRACE(row.name);
    if (row.bytes != nullptr) WriteAll(Path(row.name), row.bytes);
    form->OpenFile(Path(row.name));
    EXPECT_EQ(Status(), row.status);
  }
  EXPECT_TRUE(asked.empty());
}

// A record that is damaged at a move (a drop of a piece not in hand) is not a sound move the
// board cannot play: the question says what is wrong with it.
TEST_F(KifuTest, DamagedMoveAsksWithItsReason) {
  ASSERT_TRUE(dir.isValid());
  const std::string path = Path("damaged.kif");
  WriteAll(path,
           "   1 ７六歩(77)\r\n   2 ３四歩(33)\r\n   3 ７七角(88)\r\n   4 ４四歩(43)\r\n"
           "   5 ５五飛打\r\n");
  answer = IDYES;
  Open(path);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].text, "5手目: 持駒にない駒を打っています。4手目までを開きますか？");
  EXPECT_EQ(asked[0].caption, "棋譜の読み込み");
  EXPECT_EQ(Game().MoveCount(), 4);
  EXPECT_EQ(Status(), "棋譜を読み込みました");
}

// Records saved before Save added an extension, and any name of no other format, are the board's
// own records, as they always were.
TEST_F(KifuTest, NameOfNoOtherFormatOpensAsTheBoardsRecord) {
  ASSERT_TRUE(dir.isValid());
  for (const char* name : {"game1", "game.txt", "game.sfen"}) {
    SCOPED_TRACE(name);
    const std::string path = Path(name);
    WriteAll(path, kKqv);
    Open(path);
    EXPECT_EQ(Game().MoveCount(), 5);
    EXPECT_EQ(form->Caption(), path);
    EXPECT_EQ(Status(), kLoaded);
  }
}

// Standard shogi lets a knight stop unpromoted on the edge file, on 9c here; this board does
// not, so the record can be opened only up to the ply before.
constexpr char kEdgeKnight[] =
    "   1 ７六歩(77)\r\n   2 ３四歩(33)\r\n   3 ７七桂(89)\r\n   4 ４四歩(43)\r\n"
    "   5 ８五桂(77)\r\n   6 ４二飛(82)\r\n   7 ９三桂(85)\r\n   8 同　香(91)\r\n";

TEST_F(KifuTest, RecordStoppingAtAnEdgeKnightAsksFirst) {
  ASSERT_TRUE(dir.isValid());
  const std::string path = Path("edge.kif");
  WriteAll(path, ShiftJis(kEdgeKnight));
  Play(6, 6, 6, 5);
  const std::string before = DescribeBan(Game());

  answer = IDNO;
  Open(path);
  // First whether to save the move made (answered No), then about the record.
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].text, "棋譜を保存しますか？");
  asked.erase(asked.begin());
  EXPECT_EQ(asked[0].text, "7手目はこの盤では指せません。6手目までを開きますか？");
  EXPECT_EQ(asked[0].caption, "棋譜の読み込み");
  EXPECT_EQ(asked[0].flags, MB_YESNO | MB_DEFBUTTON1);
  EXPECT_EQ(DescribeBan(Game()), before);
  EXPECT_EQ(form->Caption(), "REzo");
  EXPECT_TRUE(SaysWhy(Status(), kLoadFailed));

  answer = IDYES;
  Open(path);
  EXPECT_EQ(asked.size(), 3u);
  EXPECT_EQ(Game().MoveCount(), 6);
  ASSERT_NE(At(7, 4), nullptr);  // Sente's knight on 8e, waiting
  EXPECT_EQ(At(7, 4)->Kind(), KE);
  EXPECT_EQ(form->Caption(), path);
  EXPECT_EQ(Status(), kLoaded);
}

TEST_F(KifuTest, SaveWritesWhatTheRecordToolExports) {
  ASSERT_TRUE(dir.isValid());
  PlayGame();
  const std::string kqv = Path("game.kqv");
  Save(kqv);
  struct Row {
    const char* name;
    const char* format;
  };
  const Row rows[] = {{"game.kif", "kif"},   {"game.kifu", "kifu"}, {"game.ki2", "ki2"},
                      {"game.ki2u", "ki2u"}, {"game.csa", "csa"},   {"GAME.CSA", "csa"},
                      {"game.usi", "usi"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string path = Path(row.name);
    Save(path);
    EXPECT_EQ(Status(), "棋譜を保存しました");
    EXPECT_EQ(form->Caption(), path);
    const std::string bytes = ReadAll(path);
    EXPECT_EQ(bytes, Exported(row.format, kqv));
    Format format;
    ASSERT_TRUE(FormatByName(row.format, &format));
    SgBan back;
    KifuError error;
    EXPECT_TRUE(Import(format, bytes, &back, &error)) << error.reason;
    EXPECT_EQ(DescribeBan(back), DescribeBan(Game()));
  }
  EXPECT_NE(ReadAll(Path("game.kif")), ReadAll(Path("game.kifu")));  // Shift_JIS and UTF-8
  EXPECT_EQ(ReadAll(kqv), ReadAll(Path("game.kqv")));
}

// A name without an extension of a known format takes the format of the chosen filter; a bare
// name gets that filter's extension too.
TEST_F(KifuTest, SaveWithoutAKnownExtensionFollowsTheFilter) {
  ASSERT_TRUE(dir.isValid());
  PlayGame();
  const std::string kqv = Path("game.kqv");
  Save(kqv);
  struct Row {
    int filter;
    const char* typed;
    const char* saved;
    std::string expected;
  };
  const Row rows[] = {{1, "plain", "plain.kqv", ReadAll(kqv)},
                      {2, "sjis", "sjis.kif", Exported("kif", kqv)},
                      {3, "utf8", "utf8.kifu", Exported("kifu", kqv)},
                      {4, "ki2", "ki2.ki2", Exported("ki2", kqv)},
                      {5, "game.txt", "game.txt", Exported("csa", kqv)},
                      {5, "really.kqv", "really.kqv", ReadAll(kqv)},
                      {1, "named.csa", "named.csa", Exported("csa", kqv)}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.typed);
    form->SaveDialog1->SetFilterIndex(row.filter);
    Save(Path(row.typed));
    EXPECT_EQ(form->SaveDialog1->FilterIndex(), row.filter);
    EXPECT_EQ(form->Caption(), Path(row.saved));
    EXPECT_EQ(ReadAll(Path(row.saved)), row.expected);
  }
}

TEST_F(KifuTest, GameTheFormatCannotExpressIsNotSaved) {
  ASSERT_TRUE(dir.isValid());
  const std::string kqv = Path("king.kqv");
  // Sente's bishop takes Gote's king, which Sente then drops on 5e.
  WriteAll(kqv,
           "# \r\n7\r\n6 6 6 5 0\r\n2 2 2 3 0\r\n7 7 2 2 0\r\n7 1 6 1 0\r\n2 2 4 0 0\r\n"
           "6 1 7 1 0\r\n9 0 4 4 0\r\n");
  Open(kqv);
  ASSERT_EQ(Game().MoveCount(), 7);
  const std::string usi = Path("king.usi");
  Save(usi);
  EXPECT_TRUE(SaysWhy(Status(), kSaveFailed));
  EXPECT_EQ(form->Caption(), kqv);
  EXPECT_FALSE(QFile::exists(QString::fromStdString(usi)));
  WriteAll(usi, "old");
  Save(usi);
  EXPECT_EQ(ReadAll(usi), "old");
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2) << "a temporary file was left";
}

// The dialog opens with the filter the user chose the last time.
TEST_F(KifuTest, OpenDialogKeepsTheChosenFilter) {
  ASSERT_TRUE(dir.isValid());
  const std::string path = Path("game.csa");
  WriteAll(path, kCsa);
  QString chosen;
  WhenModal("QFileDialog", [&](QWidget* widget) {
    auto* dialog = static_cast<QFileDialog*>(widget);
    EXPECT_TRUE(dialog->selectedNameFilter().startsWith("QV軽視"))
        << dialog->selectedNameFilter().toStdString();
    chosen = dialog->nameFilters().at(3);
    dialog->selectNameFilter(chosen);
    dialog->reject();
  });
  ChooseMenu("ファイル(&F)", "開く(&O)");
  ASSERT_TRUE(chosen.startsWith("CSA")) << chosen.toStdString();
  for (int i = 0; i < 2; ++i) {
    QString shown;
    WhenModal("QFileDialog", [&](QWidget* widget) {
      shown = static_cast<QFileDialog*>(widget)->selectedNameFilter();
    });
    Open(path);
    EXPECT_EQ(shown, chosen);
    EXPECT_EQ(Game().MoveCount(), 5);
  }
}

TEST_F(KifuTest, FileNamedAtStartOpensOnceTheBoardIsDrawn) {
  ASSERT_TRUE(dir.isValid());
  const std::string path = Path("game.kif");
  WriteAll(path, ShiftJis(kKif));
  form->OpenAtStart(path);
  form->Ban->Widget()->repaint();
  EXPECT_EQ(Game().MoveCount(), 0) << "opened during the paint";
  QTest::qWait(50);
  EXPECT_EQ(Game().MoveCount(), 5);
  EXPECT_EQ(form->Caption(), path);
  EXPECT_EQ(Status(), kLoaded);
  form->Ban->Widget()->repaint();
  QTest::qWait(50);
  EXPECT_EQ(Game().MoveCount(), 5) << "opened a second time";
}

TEST_F(KifuTest, FileAtStartThatCannotBeOpenedLeavesTheStart) {
  form->OpenAtStart(Path("missing.kif"));
  form->Ban->Widget()->repaint();
  QTest::qWait(50);
  EXPECT_EQ(Game().MoveCount(), 0);
  EXPECT_NE(At(6, 6), nullptr);
  EXPECT_EQ(form->Caption(), "REzo");
  EXPECT_TRUE(SaysWhy(Status(), kLoadFailed));
}

struct CommandLine {
  std::vector<const char*> args;
  int status;
  std::string out;   // the start of standard output
  std::string file;  // when the board is to start
  bool error;        // one line on standard error
};

TEST(CommandLineTest, ReadsOneFileOrAnswersAndStops) {
  const CommandLine rows[] = {
      {{}, -1, "", "", false},
      {{"game.kif"}, -1, "", "game.kif", false},
      {{"-"}, -1, "", "-", false},
      {{"--", "--help"}, -1, "", "--help", false},
      {{"--help"}, 0, "Usage: rezo [FILE]\n", "", false},
      {{"game.kif", "--version"}, 0, "rezo (REzo) " REZO_VERSION "\n", "", false},
      {{"a.kif", "b.kif"}, 2, "", "", true},
      {{"--bogus"}, 2, "", "", true},
      {{"-x", "game.kif"}, 2, "", "", true},
      {{"--", "a.kif", "b.kif"}, 2, "", "", true},
  };
  for (const CommandLine& row : rows) {
    std::vector<const char*> argv{"rezo"};
    argv.insert(argv.end(), row.args.begin(), row.args.end());
    SCOPED_TRACE(::testing::PrintToString(std::vector<std::string>(argv.begin(), argv.end())));
    std::ostringstream out, err;
    std::string file = "untouched";
    const int status =
        ParseCommandLine(static_cast<int>(argv.size()), argv.data(), out, err, &file);
    EXPECT_EQ(status, row.status);
    EXPECT_EQ(out.str().substr(0, row.out.size()), row.out);
    EXPECT_EQ(row.out.empty(), out.str().empty());
    if (status < 0) {
      EXPECT_EQ(file, row.file);
    }
    const std::string e = err.str();
    if (row.error) {
      EXPECT_EQ(e.rfind("rezo: ", 0), 0u) << e;
      EXPECT_EQ(e.find('\n'), e.size() - 1) << e;
    } else {
      EXPECT_EQ(e, "");
    }
  }
}

TEST_F(KifuTest, DroppedRecordOpens) {
  ASSERT_TRUE(dir.isValid());
  const std::string kif = Path("game.kif");
  WriteAll(kif, ShiftJis(kKif));
  const std::string kqv = Path("game.kqv");
  WriteAll(kqv, kKqv);
  const QUrl file = QUrl::fromLocalFile(QString::fromStdString(kif));
  QWidget* window = form->Window();
  EXPECT_FALSE(Drop(window, {file, QUrl::fromLocalFile(QString::fromStdString(kqv))}));
  EXPECT_FALSE(Drop(window, {QUrl("https://example.org/game.kif")}));
  EXPECT_FALSE(Drop(window, {}));
  EXPECT_EQ(Game().MoveCount(), 0);
  ASSERT_TRUE(Drop(window, {file}));
  EXPECT_EQ(Game().MoveCount(), 5);
  EXPECT_EQ(form->Caption(), kif);
  EXPECT_EQ(Status(), kLoaded);
  Play(8, 2, 8, 3);  // Gote's move
  ASSERT_TRUE(Drop(window, {QUrl::fromLocalFile(QString::fromStdString(Path("gone.kif")))}));
  EXPECT_EQ(Game().MoveCount(), 6);
  EXPECT_TRUE(SaysWhy(Status(), kLoadFailed));
}

}  // namespace
