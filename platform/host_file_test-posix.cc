/*
 * Exercises the file layer on a POSIX file system: quota errors, links, permission bits, owners,
 * sticky directories, size limits and forked processes. The cases mostly start from the fixture's
 * scratch directory, which holds FILE with "old contents" and an empty SUB. They replace a file
 * through Replace or a ReplacementFile, then look at the result with stat, lstat and directory
 * listings, where a leftover temporary shows up as an extra name. Cases that change owners skip
 * themselves unless run as root. The two read-only helpers stand outside the unnamed namespace
 * because the header declares them for the cases that every host shares.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <set>
#include <string>
#include <vector>

#include "platform/host_file.h"
#include "platform/host_file_test.h"
#include "platform/scratch_directory.h"

namespace rux {

void MakeReadOnly(const std::string& path) { chmod(path.c_str(), 0444); }

// Wants exactly 0444: the mask drops the file type but keeps the setuid, setgid and sticky bits,
// so 0400 or 04444 answers false. A path that stat cannot reach answers false too, before `st` is
// looked at.
bool IsReadOnly(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && (st.st_mode & 07777) == 0444;
}

namespace {

using testing::ExitedWithCode;

// Follows links, as stat does. The check is an EXPECT because gtest's ASSERT macros return without
// a value and so do not compile in a function that returns one.
mode_t ModeOf(const std::string& path) {
  struct stat st;
  EXPECT_EQ(stat(path.c_str(), &st), 0);
  return st.st_mode & 07777;
}

// A quota is a POSIX host's own.
TEST_F(HostFileTest, QuotaIsDiskFull) { EXPECT_EQ(DosError(EDQUOT, FileOp::Write, ""), 101); }

// A link is the file it leads to.
TEST_F(HostFileTest, LinkQueries) {
  ASSERT_EQ(symlink("FILE", dir_.Join("LINK").c_str()), 0);
  EXPECT_TRUE(IsHostFile(dir_.Join("LINK")));
  EXPECT_TRUE(SameHostFile(dir_.Join("FILE"), dir_.Join("LINK")));
}

TEST_F(HostFileTest, CommitKeepsThePermissionBits) {
  // 0640 is not what a new file gets under the common umask 022 (0644), so a commit that put a
  // plain new file in place would show.
  chmod(dir_.Join("FILE").c_str(), 0640);
  EXPECT_EQ(Replace("FILE", "new"), 0);
  EXPECT_EQ(dir_.Read("FILE"), "new");
  EXPECT_EQ(ModeOf(dir_.Join("FILE")), 0640u);
}

TEST_F(HostFileTest, NewFileGetsOrdinaryPermissions) {
  // The umask belongs to the whole process, so it is pinned only around the replacement and put
  // back before any check. With 022 an ordinary 0666 becomes 0644.
  mode_t saved = umask(022);
  EXPECT_EQ(Replace("NEW", "x"), 0);
  umask(saved);
  EXPECT_EQ(dir_.Read("NEW"), "x");
  EXPECT_EQ(ModeOf(dir_.Join("NEW")), 0644u);
}

TEST_F(HostFileTest, LinkIsReplacedAtItsTarget) {
  dir_.Write("SUB/TARGET", "old");
  // A link's text is read from the directory the link stands in, here the scratch directory. LINK
  // leads to a file that is there, DANGLING to one that the replacement has to create.
  ASSERT_EQ(symlink("SUB/TARGET", dir_.Join("LINK").c_str()), 0);
  ASSERT_EQ(symlink("SUB/NEWTARGET", dir_.Join("DANGLING").c_str()), 0);
  EXPECT_EQ(Replace("LINK", "new"), 0);
  EXPECT_EQ(Replace("DANGLING", "fresh"), 0);
  struct stat st;
  // lstat looks at the link itself; stat would follow it and report a regular file even where the
  // link had survived.
  ASSERT_EQ(lstat(dir_.Join("LINK").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(lstat(dir_.Join("DANGLING").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(dir_.Read("SUB/TARGET"), "new");
  EXPECT_EQ(dir_.Read("SUB/NEWTARGET"), "fresh");
  // Just the two targets: a temporary left beside either of them would be a third name.
  EXPECT_EQ((std::set<std::string>{"NEWTARGET", "TARGET"}), dir_.Entries("SUB"));
}

TEST_F(HostFileTest, RootKeepsTheOldOwner) {
  if (geteuid() != 0) GTEST_SKIP() << "changing owners needs root";
  // Both numbers differ from root's 0, so a new file that simply kept its maker's owner and group
  // would fail the checks below.
  constexpr uid_t Owner = 1234;
  constexpr gid_t Group = 4321;
  ASSERT_EQ(chown(dir_.Join("FILE").c_str(), Owner, Group), 0);
  EXPECT_EQ(Replace("FILE", "new"), 0);
  struct stat st;
  ASSERT_EQ(stat(dir_.Join("FILE").c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, Owner);
  EXPECT_EQ(st.st_gid, Group);
}

// In a sticky directory that everyone may write to, a link or a file is
// used only when it belongs to us or to the directory's owner, wherever the
// link stands on the way; elsewhere links are followed as always.
TEST_F(HostFileTest, SharedDirectoryRule) {
  if (geteuid() != 0) GTEST_SKIP() << "entries of another user are made with lchown, as root";
  constexpr uid_t Other = 65534;
  constexpr const char* LinkRefused = "a link of another user in a shared directory";
  constexpr const char* FileRefused = "a file of another user in a shared directory";
  struct Entry {
    const char* name;
    const char* link;  // the link's text; nullptr for a file
    uid_t owner;
  };
  // Each row sets either `refusal` or `replaced`, never both. In "link met inside a link" OUTER is
  // root's own and passes, but its text leads to INNER, which belongs to 65534, so the rule has to
  // be applied again to links found while following.
  struct {
    const char* name;
    uid_t directoryOwner;  // of the sticky directory SHARED
    std::vector<Entry> entries;
    const char* destination;
    const char* refusal;   // nullptr: replaced
    const char* replaced;  // the file that gets the bytes
  } cases[] = {
      {"link of another",
       0,
       {{"SHARED/LINK", "../SUB/TARGET", Other}},
       "SHARED/LINK",
       LinkRefused,
       nullptr},
      {"dangling link of another",
       0,
       {{"SHARED/LINK", "../SUB/NEW", Other}},
       "SHARED/LINK",
       LinkRefused,
       nullptr},
      {"directory on the way",
       0,
       {{"SHARED/DIR", "../SUB", Other}},
       "SHARED/DIR/TARGET",
       LinkRefused,
       nullptr},
      {"link met inside a link",
       0,
       {{"SHARED/INNER", "../SUB", Other}, {"SHARED/OUTER", "INNER/TARGET", 0}},
       "SHARED/OUTER",
       LinkRefused,
       nullptr},
      {"own link", 0, {{"SHARED/LINK", "../SUB/TARGET", 0}}, "SHARED/LINK", nullptr, "SUB/TARGET"},
      {"link of the directory's owner",
       Other,
       {{"SHARED/LINK", "../SUB/TARGET", Other}},
       "SHARED/LINK",
       nullptr,
       "SUB/TARGET"},
      {"link of another outside",
       0,
       {{"SUB/LINK", "TARGET", Other}},
       "SUB/LINK",
       nullptr,
       "SUB/TARGET"},
      {"file of another",
       0,
       {{"SHARED/FILE", nullptr, Other}},
       "SHARED/FILE",
       FileRefused,
       nullptr},
      {"file of another through own link",
       0,
       {{"SHARED/FILE", nullptr, Other}, {"SUB/LINK", "../SHARED/FILE", 0}},
       "SUB/LINK",
       FileRefused,
       nullptr},
      {"file of the directory's owner",
       Other,
       {{"SHARED/FILE", nullptr, Other}},
       "SHARED/FILE",
       nullptr,
       "SHARED/FILE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new directory for each row, since the rows use the same names again, such as SHARED/LINK,
    // with other owners.
    ScratchDirectory dir;
    mkdir(dir.Join("SUB").c_str(), 0777);
    dir.Write("SUB/TARGET", "old");
    const std::string shared = dir.Join("SHARED");
    ASSERT_EQ(mkdir(shared.c_str(), 0777), 0);
    // mkdir takes the umask's bits away from the mode it is given, so the sticky bit and
    // everyone's write permission are set by a separate chmod.
    ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
    ASSERT_EQ(chown(shared.c_str(), c.directoryOwner, 0), 0);
    for (const Entry& entry : c.entries) {
      const std::string path = dir.Join(entry.name);
      if (entry.link != nullptr) {
        ASSERT_EQ(symlink(entry.link, path.c_str()), 0);
      } else {
        dir.Write(entry.name, "old");
      }
      // lchown gives away the link itself; chown would follow it and change the target's owner, or
      // fail on a dangling link.
      ASSERT_EQ(lchown(path.c_str(), entry.owner, 0), 0);
    }
    // Taken after the entries are made and before Create, so that a refusal can be shown to leave
    // both directories as they were.
    const std::set<std::string> sub = dir.Entries("SUB");
    const std::set<std::string> inShared = dir.Entries("SHARED");
    ReplacementFile file;
    // The refusal is expected from Create, before any byte is written.
    const int error = file.Create(dir.Join(c.destination));
    if (c.refusal != nullptr) {
      EXPECT_EQ(error, 5);
      EXPECT_EQ(LastFailureReason(), c.refusal);
      EXPECT_EQ(dir.Read("SUB/TARGET"), "old");
      EXPECT_EQ(dir.Entries("SUB"), sub) << "nothing made";
      EXPECT_EQ(dir.Entries("SHARED"), inShared) << "nothing made";
      continue;
    }
    ASSERT_EQ(error, 0);
    ASSERT_EQ(file.Write(Bytes("new"), 3), 0);
    ASSERT_EQ(file.Commit(), 0);
    EXPECT_EQ(dir.Read(c.replaced), "new");
  }
}

// Replaces `path` with more bytes than a file size limit allows; exits with
// the error number.
[[noreturn]] void ReplaceBeyondSizeLimit(const std::string& path) {
  // The 1000 bytes written below pass this limit partway. The kernel then also raises SIGXFSZ,
  // whose default action ends the process, so exit code 101 is reached only when that signal does
  // not kill it.
  constexpr rlim_t Limit = 100;
  rlimit limit;
  // Lowering the hard limit as well cannot be undone without privilege, so this must run in a
  // process of its own, which EXPECT_EXIT provides.
  limit.rlim_cur = limit.rlim_max = Limit;
  setrlimit(RLIMIT_FSIZE, &limit);
  std::string big(10 * Limit, 'n');
  ReplacementFile file;
  int error = file.Create(path);
  if (error == 0)
    error = file.Write(reinterpret_cast<const unsigned char*>(big.data()), big.size());
  // _exit runs no destructors, so `file` cannot clean up here. The caller's check that only FILE
  // and SUB remain thus shows that the failed Write removed its temporary.
  _exit(error);
}

TEST_F(HostFileTest, FileSizeLimitIsDiskFull) {
  EXPECT_EXIT(ReplaceBeyondSizeLimit(dir_.Join("FILE")), ExitedWithCode(101), "");
  EXPECT_EQ(dir_.Read("FILE"), "old contents");
  EXPECT_EQ((std::set<std::string>{"FILE", "SUB"}), dir_.Entries());
}

TEST_F(HostFileTest, PendingTemporaryIsRemovedOnlyByItsMaker) {
  // A destination and a backup are open at once: both are pending.
  ReplacementFile file;
  ASSERT_EQ(file.Create(dir_.Join("FILE")), 0);
  ReplacementFile backup;
  ASSERT_EQ(backup.Create(dir_.Join("FILE.BAK")), 0);
  // FILE, SUB and two temporaries; FILE.BAK itself does not exist yet.
  ASSERT_EQ(dir_.Entries().size(), 4u);
  // The child inherits a copy of the record of pending temporaries, but it did not make them, so
  // its call must remove nothing: the parent still counts 4 entries afterwards.
  pid_t child = fork();
  if (child == 0) {
    DiscardPendingTemporary();
    // Leaves without destroying the child's copies of `file` and `backup` and without going on
    // with the test run.
    _exit(0);
  }
  ASSERT_GT(child, 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_EQ(dir_.Entries().size(), 4u);
  DiscardPendingTemporary();
  EXPECT_EQ((std::set<std::string>{"FILE", "SUB"}), dir_.Entries());
  EXPECT_EQ(dir_.Read("FILE"), "old contents");
}

}  // namespace
}  // namespace rux
