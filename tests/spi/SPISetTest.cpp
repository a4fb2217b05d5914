// The plug-in set component with real test plug-ins: the one-instance rule, searching plug-in
// folders, the events, ownership and unloading, the registration of formats and the order of
// candidates for a file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "spi/SPIs.h"
#include "tests/support/Platform.h"
#include "tests/support/Plugins.h"
#include "tests/support/Registry.h"
#include "tests/support/TempFolder.h"
#include "vcl/graphics/Graphics.h"

namespace spi {
namespace {

using test_support::IsModuleLoaded;
using test_support::PluginPath;
using test_support::TempFolder;

// Two bitmap classes that differ only in identity, so a lookup by extension shows which class a
// registration used: the default or one a handler put in its place.
class TGraphicA : public vcl::TBitmap {
  VCL_GRAPHIC_CLASS(TGraphicA, vcl::TBitmap)
};
class TGraphicB : public vcl::TBitmap {
  VCL_GRAPHIC_CLASS(TGraphicB, vcl::TBitmap)
};

const vcl::TGraphicClass kClassA = TGraphicA::StaticClass();
const vcl::TGraphicClass kClassB = TGraphicB::StaticClass();

// Every test registers with its own graphic classes and removes their registrations after.
class SPISet : public ::testing::Test {
 protected:
  // Formats are registered while a plug-in is being added, so the default class has to be in place
  // before the test body adds its first one.
  SPISet() { TSPIs::SetDefaultGraphicClass(kClassA); }
  // Registrations outlive the set that made them. Left in place, they would reach the next test,
  // where some lookups expect nullptr for an extension such as "jpg".
  ~SPISet() override {
    TSPIs::SetDefaultGraphicClass(nullptr);
    vcl::TPicture::UnregisterGraphicClass(kClassA);
    vcl::TPicture::UnregisterGraphicClass(kClassB);
  }

  // A set that searches nothing by itself.
  static std::unique_ptr<TSPIs> NewSet() {
    // With a null owner the unique_ptr alone frees the set. A second live set would throw, so a
    // test calls this once and drops the set before making another.
    auto set = std::make_unique<TSPIs>(nullptr);
    // Without options a bare mask finds nothing, but a mask that names a folder still searches
    // that folder. Most tests here use the second form.
    set->SetSearchOptions(0);
    return set;
  }
  static void AddPlugin(TSPIs& set, const std::string& name) {
    std::unique_ptr<TSPI> spi = CreateSPI(PluginPath(name));
    // A failed ASSERT leaves this helper only, not the calling test, which then goes on with one
    // plug-in fewer. The plug-in's name in the message tells which one was missing.
    ASSERT_NE(spi, nullptr) << name;
    // The set takes ownership here, and OnPictureRegister runs inside this call, so handlers must
    // be assigned before AddPlugin.
    set.Add(std::move(spi));
  }
  // Names in set order and without their folder, so that expectations don't depend on where the
  // test plug-ins lie.
  static std::vector<String> FileNames(const TSPIs& set) {
    std::vector<String> names;
    for (int i = 0; i < set.Count(); ++i)
      names.push_back(vcl::ExtractFileName(set.Items(i)->FileName()));
    return names;
  }
};

// Restores the current folder at the end.
class CurrentFolder {
 public:
  // The old folder is saved in the initializer list, before the body changes it. Declare this
  // object after the TempFolder it enters: it is then destroyed first, and the process has left
  // the folder by the time the TempFolder goes.
  explicit CurrentFolder(const String& folder) : saved_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~CurrentFolder() { std::filesystem::current_path(saved_); }
  CurrentFolder(const CurrentFolder&) = delete;
  CurrentFolder& operator=(const CurrentFolder&) = delete;

 private:
  std::filesystem::path saved_;
};

// ---- Construction, the one instance, design time --------------------------------------------

TEST_F(SPISet, StartsWithItsDefaultsAndBecomesTheInstance) {
  // Holds only if no earlier test in the process left a set alive.
  EXPECT_EQ(SPIsInstance(), nullptr);
  TSPIs set(nullptr);
  EXPECT_EQ(SPIsInstance(), &set);
  EXPECT_EQ(set.SearchOptions(), spsSusieDir | spsAppDir);
  EXPECT_TRUE(set.AutoSearch());
  EXPECT_TRUE(set.MacBinary());
  EXPECT_FALSE(set.GraphicPreview());
  EXPECT_EQ(set.GraphicForcedLoader(), nullptr);
  EXPECT_EQ(set.Count(), 0);
  EXPECT_EQ(MacBinaryOffsets[0], 0);
  EXPECT_EQ(MacBinaryOffsets[1], 128);
}

TEST_F(SPISet, ASecondSetFailsAndLeavesTheFirstAlone) {
  vcl::TComponent owner(nullptr);
  auto* first = new TSPIs(&owner);
  AddPlugin(*first, "spis_in_basic");
  try {
    // The constructor throws, so the language frees the memory and no pointer remains to delete.
    // The checks below show that nothing else of the second set stays behind.
    new TSPIs(&owner);
    FAIL() << "no exception";
  } catch (const ESPIDupCreateSPIs& e) {
    EXPECT_EQ(e.Message(), "TSPIs は複数生成できません");
  }
  // The failed set must also be gone from its owner's list. A count of 2 would mean that the owner
  // still holds a pointer to a destroyed component.
  EXPECT_EQ(owner.ComponentCount(), 1);
  EXPECT_EQ(SPIsInstance(), first);
  EXPECT_EQ(first->Count(), 1);
  delete first;
  EXPECT_EQ(SPIsInstance(), nullptr);
  // A local set with an owner works because it is declared after the owner: it is destroyed first
  // and leaves the owner's list before the owner frees what it still holds.
  TSPIs next(&owner);
  EXPECT_EQ(SPIsInstance(), &next);
}

TEST_F(SPISet, InTheDesignerThereIsNoInstanceNoSearchAndNoRegistration) {
  TempFolder folder;
  folder.AddPlugin("spis_jpg");
  // The current folder holds a plug-in that a search would find, so the count of 0 below means
  // that no search ran, not that there was nothing to find.
  const CurrentFolder current(folder.Path());
  vcl::TComponent form(nullptr);
  // Must come before the sets are built, because the one-instance check is made in their
  // constructor.
  form.SetDesigning(true);
  TSPIs* designed = nullptr;
  vcl::ReadLayout(form, [&] {
    designed = new TSPIs(&form);
    designed->SetSearchOptions(spsCurrentDir);
    new TSPIs(&form);  // a second one is no conflict in the designer
  });
  EXPECT_EQ(SPIsInstance(), nullptr);
  EXPECT_EQ(designed->Count(), 0);
  // Adding by hand still works in the designer. The fixture's default class is set, so the failed
  // lookup below comes from the design state and not from a missing class.
  AddPlugin(*designed, "spis_jpg");
  EXPECT_EQ(vcl::GraphicClassForExtension("jpg"), nullptr);
}

TEST_F(SPISet, LoadedSearchesWhenAutoSearchIsOn) {
  TempFolder folder;
  folder.AddPlugin("spis_jpg");
  const CurrentFolder current(folder.Path());
  for (const bool autoSearch : {false, true}) {
    // A new form for each round: its destruction frees the set it owns, and without that the
    // second round would break the one-instance rule.
    vcl::TComponent form(nullptr);
    TSPIs* set = nullptr;
    vcl::ReadLayout(form, [&] {
      set = new TSPIs(&form);
      set->SetSearchOptions(spsCurrentDir);
      set->SetAutoSearch(autoSearch);
      EXPECT_EQ(set->Count(), 0);  // nothing before the layout is read
    });
    EXPECT_EQ(FileNames(*set),
              autoSearch ? std::vector<String>{"spis_jpg.spi"} : std::vector<String>{});
  }
}

// ---- Search ----------------------------------------------------------------------------------

TEST_F(SPISet, AMaskWithAFolderSearchesThatFolderAlone) {
  TempFolder named, current;
  named.AddPlugin("spis_jpg");
  current.AddPlugin("spis_bmp");
  const CurrentFolder inCurrent(current.Path());
  auto set = NewSet();
  // These options cover the current folder too, which holds spis_bmp. Finding spis_jpg alone shows
  // that the folder in the mask replaces the option folders instead of joining them.
  set->SetSearchOptions(spsCurrentDir | spsAppDir | spsSusieDir);
  set->Search(named.Path() + "*.spi");
  EXPECT_EQ(FileNames(*set), std::vector<String>{"spis_jpg.spi"});
  // This mask matches no file. The count stays at 1, so a search adds to the set and doesn't empty
  // it first.
  set->Search(current.Path() + "other*.spi");
  EXPECT_EQ(set->Count(), 1);
}

TEST_F(SPISet, ABareMaskWithoutOptionsSearchesNothing) {
  TempFolder current;
  current.AddPlugin("spis_bmp");
  const CurrentFolder inCurrent(current.Path());
  auto set = NewSet();
  int found = 0;
  // OnSearching runs for a file before it is loaded, so the counter tells files found from
  // plug-ins accepted.
  set->OnSearching = [&](vcl::TObject*, const String&, bool&) { ++found; };
  set->Search("*.spi");
  EXPECT_EQ(found, 0);
  set->SetSearchOptions(spsCurrentDir);
  set->Search("*.spi");
  EXPECT_EQ(found, 1);
}

TEST_F(SPISet, ListsOnlyPlainReadOnlyAndArchiveFiles) {
  TempFolder folder;
  const String plain = folder.AddPlugin("spis_jpg");
  const String readOnly = folder.AddPlugin("spis_bmp");
  // Taking away the owner's write permission is the portable way to make a file read-only; on
  // Windows it sets the read-only attribute.
  std::filesystem::permissions(readOnly, std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::remove);
  folder.AddPlugin("spis_in_basic");
  test_support::HideFile(folder.Path(), "spis_in_basic.spi");
  // A folder whose name fits the mask must not be offered as a plug-in.
  folder.MakeFolder("folder.spi");
  auto set = NewSet();
  std::vector<String> found;
  set->OnSearching = [&](vcl::TObject*, const String& path, bool&) { found.push_back(path); };
  set->Search(folder.Path() + "*.spi");
  // The order in which files are listed is up to the file system. Sorted, spis_bmp comes before
  // spis_jpg, as in the expected list.
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<String>{readOnly, plain}));
  // The plug-ins are unloaded before their files are touched again, and the write permission
  // returns before the folder is destroyed, since Windows refuses to delete a read-only file.
  set->Clear();
  std::filesystem::permissions(readOnly, std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add);
}

TEST_F(SPISet, SkipsFilesThatAreLoadedAlready) {
  TempFolder folder;
  const String path = folder.AddPlugin("spis_jpg");
  auto set = NewSet();
  int found = 0;
  set->OnSearching = [&](vcl::TObject*, const String&, bool&) { ++found; };
  set->Search(folder.Path() + "*.spi");
  EXPECT_EQ(found, 1);
  // The lookup ignores letter case but needs the whole path: one more character at the end gives
  // -1.
  EXPECT_EQ(set->IndexOf(vcl::UpperCase(path)), 0);
  EXPECT_EQ(set->IndexOf(path + "x"), -1);
  set->Search(folder.Path() + "*.spi");
  // On Windows the same folder under another letter case; elsewhere a folder that is not there.
  set->Search(vcl::UpperCase(folder.Path()) + "*.spi");
  // The counter stays at 1 after the repeated searches, so a loaded file is passed over before
  // OnSearching and not merely turned down afterwards.
  EXPECT_EQ(found, 1);
  EXPECT_EQ(set->Count(), 1);
}

TEST_F(SPISet, EventsCanRefuseAFileOrAWrapper) {
  TempFolder folder;
  const String jpg = folder.AddPlugin("spis_jpg");
  const String bmp = folder.AddPlugin("spis_bmp");
  auto set = NewSet();
  std::vector<String> offered;
  // Both handlers receive accept as true and refuse by clearing it. This one refuses jpg before it
  // is loaded, so OnSearch sees bmp alone.
  set->OnSearching = [&](vcl::TObject* sender, const String& path, bool& accept) {
    EXPECT_EQ(sender, set.get());
    EXPECT_TRUE(accept);
    accept = path != jpg;
  };
  set->OnSearch = [&](vcl::TObject*, TSPI* spi, bool& accept) {
    EXPECT_TRUE(accept);
    // By the time of OnSearch the plug-in is loaded and wrapped, so refusing it here has to unload
    // it again, as the checks at the end show.
    EXPECT_TRUE(IsModuleLoaded(spi->FileName()));
    offered.push_back(spi->FileName());
    accept = false;
  };
  set->Search(folder.Path() + "*.spi");
  EXPECT_EQ(set->Count(), 0);
  ASSERT_EQ(offered.size(), 1u);
  EXPECT_TRUE(vcl::SameText(offered[0], bmp));
  EXPECT_FALSE(IsModuleLoaded(bmp));
  EXPECT_FALSE(IsModuleLoaded(jpg));
}

TEST_F(SPISet, ExceptionsWhileAddingAreSwallowedAndTheWrapperIsFreed) {
  TempFolder folder;
  const String jpg = folder.AddPlugin("spis_jpg");
  const String bmp = folder.AddPlugin("spis_bmp");
  const String letters = folder.AddPlugin("spis_letters");
  auto set = NewSet();
  // This handler fails for jpg with a VCL exception, the next one for spis_letters with a standard
  // one. Both kinds are swallowed and the search goes on, so bmp is added wherever it comes in the
  // listing.
  set->OnSearch = [&](vcl::TObject*, TSPI* spi, bool&) {
    if (vcl::SameText(spi->FileName(), jpg)) throw vcl::Exception("refused");
  };
  set->OnPictureRegister = [&](vcl::TObject*, TInSPI*, const String& extension, const String&,
                               vcl::TGraphicClass&) {
    // The first entry of spis_letters is offered as c, b, a. The throw at b comes after c was
    // registered and before a is reached.
    if (extension == "b") throw std::runtime_error("registration failed");
  };
  set->Search(folder.Path() + "*.spi");
  EXPECT_EQ(FileNames(*set), std::vector<String>{"spis_bmp.spi"});
  EXPECT_FALSE(IsModuleLoaded(jpg));
  EXPECT_FALSE(IsModuleLoaded(letters));
  // What was registered before the failure stays registered.
  EXPECT_EQ(vcl::GraphicClassForExtension("c"), kClassA);
}

TEST_F(SPISet, ExceptionsFromOnSearchingEndTheSearch) {
  TempFolder folder;
  folder.AddPlugin("spis_jpg");
  folder.AddPlugin("spis_bmp");
  auto set = NewSet();
  int offered = 0;
  // Unlike a failure while adding, an exception from this event reaches the caller. The first file
  // is already in the set when the second offer throws, hence a count of 1.
  set->OnSearching = [&](vcl::TObject*, const String&, bool&) {
    if (++offered == 2) throw vcl::EAbort("stop");
  };
  EXPECT_THROW(set->Search(folder.Path() + "*.spi"), vcl::EAbort);
  EXPECT_EQ(offered, 2);
  EXPECT_EQ(set->Count(), 1);
}

TEST_F(SPISet, APluginThatCrashesWhileProbedEndsTheSearchWithAnErrorNamingIt) {
  TempFolder folder;
  folder.AddPlugin("spis_jpg");
  const String crashing = folder.AddPlugin("spis_fault_access");
  folder.AddPlugin("spis_bmp");
  auto set = NewSet();
  std::vector<String> offered;
  // The path is recorded before the file is loaded, so the last entry is the file being handled
  // when the search ended.
  set->OnSearching = [&](vcl::TObject*, const String& path, bool&) { offered.push_back(path); };
  try {
    set->Search(folder.Path() + "*.spi");
    FAIL() << "no exception";
  } catch (const vcl::EAccessViolation& e) {
    EXPECT_NE(e.Message().find(vcl::ExtractFileName(crashing)), String::npos) << e.Message();
  }
  // The files listed before the crashing one are loaded, none after it.
  ASSERT_FALSE(offered.empty());
  EXPECT_TRUE(vcl::SameText(offered.back(), crashing));
  // Holds for whatever listing order: if the crashing file is offered third, two plug-ins are
  // loaded; if first, none.
  EXPECT_EQ(set->Count(), static_cast<int>(offered.size()) - 1);
  EXPECT_EQ(set->IndexOf(crashing), -1);
}

// ---- Ownership -----------------------------------------------------------------------------

TEST_F(SPISet, OwnsItsWrappersAndFreesThemFirstToLast) {
  // Declared before the set, so the log outlives the plug-ins that write to it while they unload.
  test_support::EventLog log;
  auto set = NewSet();
  // b goes in before a, so the expected unloading order can't be mistaken for an alphabetical one.
  AddPlugin(*set, "spis_logged_b");
  AddPlugin(*set, "spis_logged_a");
  AddPlugin(*set, "spis_jpg");
  set->Delete(2);
  EXPECT_FALSE(IsModuleLoaded(PluginPath("spis_jpg")));
  // After the deletion the valid indexes are 0 and 1, so 2 lies just past the end and -1 before
  // the start. Both must throw.
  EXPECT_THROW(set->Items(2), vcl::EListError);
  EXPECT_THROW(set->Delete(-1), vcl::EListError);
  set->Clear();
  std::vector<String> detached;
  for (const std::string& line : log.Lines())
    if (line.ends_with(" detach")) detached.push_back(line);
  EXPECT_EQ(detached, (std::vector<String>{"b detach", "a detach"}));
}

TEST_F(SPISet, InsertPutsTheWrapperAtItsIndex) {
  auto set = NewSet();
  AddPlugin(*set, "spis_jpg");
  set->Insert(0, CreateSPI(PluginPath("spis_bmp")));
  EXPECT_EQ(FileNames(*set), (std::vector<String>{"spis_bmp.spi", "spis_jpg.spi"}));
  // Index 3 is out of range for two wrappers. The new wrapper has already been handed over by
  // then, so the failing call must free it, which the unloaded module proves.
  EXPECT_THROW(set->Insert(3, CreateSPI(PluginPath("spis_letters"))), vcl::EListError);
  EXPECT_FALSE(IsModuleLoaded(PluginPath("spis_letters")));
}

TEST_F(SPISet, DestructionUnloadsThePluginsButKeepsTheirFormats) {
  auto set = NewSet();
  AddPlugin(*set, "spis_jpg");
  set.reset();
  EXPECT_FALSE(IsModuleLoaded(PluginPath("spis_jpg")));
  EXPECT_EQ(SPIsInstance(), nullptr);
  EXPECT_EQ(vcl::GraphicClassForExtension("jpg"), kClassA);
}

// ---- Registration ------------------------------------------------------------------------------

struct Registration {
  String extension;
  String description;
  bool operator==(const Registration&) const = default;
};

TEST_F(SPISet, RegistersEveryMaskOfEveryEntryLastMaskFirst) {
  auto set = NewSet();
  std::vector<Registration> offered;
  set->OnPictureRegister = [&](vcl::TObject* sender, TInSPI* spi, const String& extension,
                               const String& description, vcl::TGraphicClass& graphicClass) {
    EXPECT_EQ(sender, set.get());
    EXPECT_EQ(vcl::ExtractFileName(spi->FileName()), "spis_letters.spi");
    EXPECT_EQ(graphicClass, kClassA);
    offered.push_back({extension, description});
  };
  AddPlugin(*set, "spis_letters");
  // Entries come in the plug-in's order, but the masks within one come from last to first. The
  // empty extension between f and e stands for the gap between two semicolons.
  const std::vector<Registration> expected{
      {"c", "Letters"},
      {"b", "Letters"},
      {"a", "Letters"},
      // A trailing ';' and two in a row give the empty extension.
      {"", "Trailing semicolon"},
      {"d", "Trailing semicolon"},
      {"f", "Two semicolons"},
      {"", "Two semicolons"},
      {"e", "Two semicolons"},
      // A mask without a dot is the extension itself, blanks and all.
      {" raw", "No dot"}};
  EXPECT_EQ(offered, expected);
  for (const char* extension : {"a", "b", "c", "d", "e", "f", "", " raw"})
    EXPECT_EQ(vcl::GraphicClassForExtension(extension), kClassA) << '"' << extension << '"';
}

TEST_F(SPISet, TheHandlersClassHoldsForTheRestOfTheEntry) {
  auto set = NewSet();
  set->OnPictureRegister = [&](vcl::TObject*, TInSPI*, const String& extension, const String&,
                               vcl::TGraphicClass& graphicClass) {
    // graphicClass is a reference whose value carries over to the next mask of the entry. A null
    // class skips the registration: c and b stay unknown, and a is registered only because the
    // next line sets a class again.
    if (extension == "c") graphicClass = nullptr;  // also for b and a
    if (extension == "a") graphicClass = kClassB;  // set again for a alone
    if (extension == "f") graphicClass = kClassB;  // for the empty one and e too
  };
  AddPlugin(*set, "spis_letters");
  EXPECT_EQ(vcl::GraphicClassForExtension("c"), nullptr);
  EXPECT_EQ(vcl::GraphicClassForExtension("b"), nullptr);
  EXPECT_EQ(vcl::GraphicClassForExtension("a"), kClassB);
  EXPECT_EQ(vcl::GraphicClassForExtension("d"), kClassA);  // a new entry starts afresh
  EXPECT_EQ(vcl::GraphicClassForExtension("e"), kClassB);
  EXPECT_EQ(vcl::GraphicClassForExtension(""), kClassB);
  EXPECT_EQ(vcl::GraphicClassForExtension(" raw"), kClassA);
}

TEST_F(SPISet, RegistersWithTheDefaultClassOfTheMoment) {
  auto set = NewSet();
  TSPIs::SetDefaultGraphicClass(nullptr);
  AddPlugin(*set, "spis_jpg");
  EXPECT_EQ(vcl::GraphicClassForExtension("jpg"), nullptr);
  TSPIs::SetDefaultGraphicClass(kClassB);
  EXPECT_EQ(TSPIs::DefaultGraphicClass(), kClassB);
  AddPlugin(*set, "spis_jpeg_jpg");
  // The default changes after the plug-in was added, yet "jpeg" still gives kClassB: the class is
  // read at the time of adding, not at lookup.
  TSPIs::SetDefaultGraphicClass(kClassA);
  EXPECT_EQ(vcl::GraphicClassForExtension("jpeg"), kClassB);
  // Plug-ins without registrations still take part in decoding.
  std::vector<TSPI*> candidates;
  set->FindSPIs({TInSPI::StaticClass()}, "x.bmp", candidates);
  EXPECT_EQ(candidates.size(), 2u);
}

TEST_F(SPISet, OtherKindsStayInTheSetButRegisterNothingAndAreNoCandidates) {
  auto set = NewSet();
  int offered = 0;
  set->OnPictureRegister = [&](vcl::TObject*, TInSPI*, const String&, const String&,
                               vcl::TGraphicClass&) { ++offered; };
  AddPlugin(*set, "spis_am");
  AddPlugin(*set, "spis_xn");
  AddPlugin(*set, "spis_in_lower");
  EXPECT_EQ(set->Count(), 3);
  EXPECT_EQ(offered, 0);
  EXPECT_EQ(vcl::GraphicClassForExtension("tst"), nullptr);
  std::vector<TSPI*> candidates;
  set->FindSPIs({TInSPI::StaticClass()}, "x.tst", candidates);
  EXPECT_TRUE(candidates.empty());
  // The list is still empty here, so the size counts this call's finds alone. A wrapper qualifies
  // by matching one of the classes given, and two of the three do.
  set->FindSPIs({TLoaderSPI::StaticClass(), TXnSPI::StaticClass()}, "x.tst", candidates);
  EXPECT_EQ(candidates.size(), 2u);
}

// ---- Candidates for a file -------------------------------------------------------------------

struct CandidateCase {
  std::vector<std::string> plugins;  // in set order
  const char* fileName;
  std::vector<std::string> expected;
};

// Deriving from SPISet gives each case the same default class and the same clean-up of
// registrations.
class Candidates : public SPISet, public ::testing::WithParamInterface<CandidateCase> {};

TEST_P(Candidates, ClaimingPluginsComeFirstInReverseThenTheOthersInOrder) {
  const CandidateCase& c = GetParam();
  auto set = NewSet();
  for (const std::string& plugin : c.plugins) AddPlugin(*set, plugin);
  std::vector<TSPI*> list;
  set->FindSPIs({TInSPI::StaticClass()}, c.fileName, list);
  std::vector<std::string> names;
  for (TSPI* spi : list) {
    const String name = vcl::ExtractFileName(spi->FileName());
    names.push_back(name.substr(0, name.size() - std::strlen(".spi")));
  }
  EXPECT_EQ(names, c.expected);
}

// A plug-in that claims the extension goes to the front of the list, any other to the end. In the
// second case spis_jpg goes first, spis_bmp behind it, then spis_jpeg_jpg in front of both. Letter
// case is ignored, and a name that is all extension, like ".jpg", still counts as having one.
INSTANTIATE_TEST_SUITE_P(
    Orders, Candidates,
    ::testing::Values(
        CandidateCase{{"spis_jpg", "spis_bmp"}, "photo.JPG", {"spis_jpg", "spis_bmp"}},
        CandidateCase{{"spis_jpg", "spis_bmp", "spis_jpeg_jpg"},
                      "photo.JPG",
                      {"spis_jpeg_jpg", "spis_jpg", "spis_bmp"}},
        // Only the last mask of an entry counts.
        CandidateCase{{"spis_jpg", "spis_bmp", "spis_jpg_jpeg"},
                      "photo.JPG",
                      {"spis_jpg", "spis_bmp", "spis_jpg_jpeg"}},
        CandidateCase{{"spis_bmp", "spis_jpg", "spis_jpeg_jpg"},
                      ".jpg",
                      {"spis_jpeg_jpg", "spis_jpg", "spis_bmp"}},
        CandidateCase{{"spis_bmp", "spis_jpg"}, "", {"spis_bmp", "spis_jpg"}},
        // A dot in a folder name is no extension.
        CandidateCase{{"spis_bmp", "spis_jpg"}, "photos.jpg\\raw", {"spis_bmp", "spis_jpg"}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(SPISet, FindSPIsAppendsToTheCallersList) {
  auto set = NewSet();
  AddPlugin(*set, "spis_bmp");
  AddPlugin(*set, "spis_jpg");
  AddPlugin(*set, "spis_am");
  // The list already holds spis_am, which is not of the class asked for, so it can only come from
  // the caller.
  std::vector<TSPI*> list{set->Items(2)};
  set->FindSPIs({TInSPI::StaticClass()}, "a.jpg", list);
  // Claiming plug-ins go ahead even of the caller's own entries: spis_jpg lands before spis_am,
  // and spis_bmp after it.
  EXPECT_EQ(list, (std::vector<TSPI*>{set->Items(1), set->Items(2), set->Items(0)}));
}

}  // namespace
}  // namespace spi
