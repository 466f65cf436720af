// The batch runner's outputs under hostile but ordinary conditions, for
// single runs (experiments start threads: output_experiment_test.cpp), run
// as a user runs it, through a shell: a full disk (a node like /dev/full), a
// closed standard output, a file size limit, a missing folder and argument
// bytes that are not UTF-8. Each case states the exit status, a part of the
// message, and what must be left on disk.
#include "output_failure_harness.h"

namespace vellamir::batch {
namespace {

TEST_P(OutputFailure, ExitStatusMessageAndWhatIsLeft) { ExpectTheCase(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Cases, OutputFailure,
    ::testing::Values(
        Case{"AFieldTextThatIsNotAnInteger",
             "$BATCH --probab abc",
             2,
             "'abc' ist kein g\xC3\xBCltiger Integerwert.",
             {}},
        Case{"StdoutFull", "$BATCH --seed 1 > $FULL", 1, kStdoutFull, {}},
        Case{"StdoutFullHelp", "$BATCH --help > $FULL", 1, kStdoutFull, {}},
        Case{"StdoutClosedStopsBeforeTheSnapshot", "$BATCH --seed 1 --snapshot $DIR/s.png >&-", 1, kStdoutClosed, {}},
        Case{"SnapshotToAFullDevice", "$BATCH --seed 1 --snapshot $FULL > /dev/null", 1, "cannot write snapshot", {}},
        Case{"MetadataToAFullDevice", "$BATCH --seed 1 --meta $FULL > /dev/null", 1, "cannot write metadata", {}},
        Case{"SnapshotTooLargeKeepsTheEarlierFile",
             "echo old > $DIR/keep; ulimit -f 1; "
             "$BATCH --seed 1 --probab 60 --random-cells --aging --snapshot $DIR/keep > /dev/null",
             1,
             "cannot write snapshot",
             {"keep"},
             ExpectOldContent},
        Case{"MetadataTooLargeKeepsTheEarlierFile",
             "echo old > $DIR/keep; ulimit -f 1; $BATCH" + kExperiment + " --meta $DIR/keep > /dev/null",
             1,
             "cannot write metadata",
             {"keep"},
             ExpectOldContent},
        Case{"TwoOutputsNamingOneFile",
             "$BATCH --seed 1 --steps 3 --snapshot $DIR/a --meta $DIR/./a > /dev/null",
             2,
             "--snapshot and --meta name the same file",
             {}},
        Case{"ANameAsLongAsTheFolderAllows",
             "$BATCH --seed 1 --steps 3 --snapshot $DIR/$(printf 'a%.0s' {1..251}).png > /dev/null",
             0,
             "",
             {std::string(251, 'a') + ".png"}},
        Case{"ANameLongerThanTheFolderAllows",
             "$BATCH --seed 1 --steps 3 --snapshot $DIR/$(printf 'a%.0s' {1..252}).png > /dev/null",
             1,
             "File name too long",
             {}},
        Case{"SnapshotInAMissingFolder",
             "$BATCH --seed 1 --snapshot $DIR/missing/s.png > /dev/null",
             1,
             "No such file or directory",
             {}},
        Case{"ArgumentsThatAreNotUtf8",
             "$BATCH --seed 1 --steps 5 --meta $DIR/m.json --snapshot $DIR/$'\\x01\\xff'.png > /dev/null",
             0,
             "",
             {"\x01\xFF.png", "m.json"},
             ExpectValidMetadataWithReplacedBytes},
        Case{"SnapshotThroughAPipe",
             "$BATCH --seed 1 --steps 5 --snapshot /dev/stdout | cat > $DIR/piped",
             0,
             "",
             {"piped"},
             [](const Workspace& w) { EXPECT_NE(ReadFile(w.Dir() / "piped").find("PNG"), std::string::npos); }},
        Case{"CompleteFilesReplaceEarlierOnes",
             "umask 022; echo old > $DIR/s.png; $BATCH --seed 1 --snapshot $DIR/s.png --meta $DIR/m.json > /dev/null",
             0,
             "",
             {"m.json", "s.png"},
             ExpectFilesWithTheUsualMode},
        Case{"ThroughASymbolicLinkItsTargetIsReplaced",
             "echo old > $DIR/target; ln -s target $DIR/link; $BATCH --seed 1 --steps 3 --snapshot $DIR/link > "
             "/dev/null",
             0,
             "",
             {"link", "target"},
             ExpectTheLinkKeptAndItsTargetReplaced},
        // A link that names no file yet: the file it names is made, and the
        // link stays a link (relative to its own folder, through a chain).
        Case{"ThroughADanglingLinkItsTargetIsMade",
             "mkdir $DIR/sub; ln -s sub/real.csv $DIR/first; ln -s first $DIR/link; "
             "$BATCH --seed 1 --steps 3 --output $DIR/link && [ -L $DIR/link ] && [ -L $DIR/first ] && "
             "[ -f $DIR/sub/real.csv ] && rm -r $DIR/sub",
             0,
             "",
             {"first", "link"}},
        Case{"AnExistingFileKeepsItsPermissions",
             "umask 022; echo old > $DIR/s.png; chmod 600 $DIR/s.png; "
             "$BATCH --seed 1 --steps 3 --snapshot $DIR/s.png > /dev/null",
             0,
             "",
             {"s.png"},
             ExpectTheModeKept},
        Case{"AClosedStandardErrorKeepsTheOutputFileClean",
             "$BATCH --steps 5 --output $DIR/o.csv 2>&-",
             0,
             "",
             {"o.csv"},
             ExpectOnlyTheCsv},
        Case{"MetadataRerunFromOptionsWithEquals",
             "$BATCH --seed=5 --steps 3 --meta=$DIR/m.json > /dev/null",
             0,
             "",
             {"m.json"},
             ExpectTheRerunWithoutMetaAndWithTheSeed}),
    [](const ::testing::TestParamInfo<Case>& param) { return param.param.name; });

}  // namespace
}  // namespace vellamir::batch
