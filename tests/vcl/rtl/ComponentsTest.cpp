/*
 * Exercises component ownership, the loading and designing states, and the string list. Probe
 * components write to a log shared by the whole tree, and comparing complete logs checks the order
 * of events as well as their number. Components with an owner are created with new and mostly left
 * for that owner to free; a test deletes one itself only to check that case or after taking it
 * from its owner.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "vcl/rtl/Classes.h"

namespace {

// Records its Loaded call (with the state it saw) and its destruction.
class Probe : public vcl::TComponent {
 public:
  // The log is held by reference and written to by the destructor, so it must be declared before
  // the probes that use it.
  Probe(vcl::TComponent* owner, std::string name, std::vector<std::string>& log)
      : TComponent(owner), log_(log) {
    SetName(std::move(name));
  }
  ~Probe() override { log_.push_back("free " + Name()); }
  void Loaded() override {
    // The base call comes first, so the log records the state after it; a " (loading)" suffix
    // would mean the flag was still set.
    TComponent::Loaded();
    log_.push_back("loaded " + Name() + ((ComponentState() & vcl::csLoading) ? " (loading)" : ""));
  }

 private:
  std::vector<std::string>& log_;
};

TEST(Component, OwnerFreesWhatItOwnsLastCreatedFirst) {
  std::vector<std::string> log;
  auto* root = new Probe(nullptr, "root", log);
  auto* a = new Probe(root, "a", log);
  new Probe(a, "a1", log);
  new Probe(root, "b", log);
  new Probe(root, "c", log);
  EXPECT_EQ(root->ComponentCount(), 3);
  EXPECT_EQ(root->Components(0), a);
  EXPECT_EQ(a->Owner(), root);
  delete root;
  // Each logs as its own destruction starts; the owner then frees c, b and a (which frees a1).
  EXPECT_EQ(log, (std::vector<std::string>{"free root", "free c", "free b", "free a", "free a1"}));
}

TEST(Component, AComponentFreedByItsOwnerIsNoLongerListed) {
  auto* root = new vcl::TComponent(nullptr);
  std::vector<int> countsSeen;
  struct Child : vcl::TComponent {
    Child(vcl::TComponent* owner, std::vector<int>& seen) : TComponent(owner), seen_(seen) {}
    ~Child() override { seen_.push_back(root_->ComponentCount()); }
    // Stored while the owner is still known: by the time the destructor runs, the owner may
    // already have let go of this component.
    vcl::TComponent* root_ = Owner();
    std::vector<int>& seen_;
  };
  auto* first = new Child(root, countsSeen);
  new Child(root, countsSeen);
  new Child(root, countsSeen);
  delete first;  // freed directly: leaves its owner's list
  EXPECT_EQ(root->ComponentCount(), 2);
  // Deleting the first child directly recorded a count too, which is not part of what follows.
  countsSeen.clear();
  delete root;  // takes each out of its list before freeing it
  // Two children are left: the first to go sees one sibling, the second sees none.
  EXPECT_EQ(countsSeen, (std::vector<int>{1, 0}));
}

TEST(Component, InsertAndRemoveMoveOwnership) {
  vcl::TComponent first(nullptr), second(nullptr);
  vcl::TComponent* child = new vcl::TComponent(&first);
  // No RemoveComponent is needed first; inserting takes the child out of its previous owner's
  // list.
  second.InsertComponent(child);
  EXPECT_EQ(child->Owner(), &second);
  EXPECT_EQ(first.ComponentCount(), 0);
  EXPECT_EQ(second.ComponentCount(), 1);
  second.RemoveComponent(child);
  EXPECT_EQ(child->Owner(), nullptr);
  EXPECT_EQ(second.ComponentCount(), 0);
  // Without an owner nobody else frees it.
  delete child;
  EXPECT_THROW(second.Components(0), vcl::EListError);
}

TEST(Component, ReadLayoutNotifiesLoadedOnceItIsRead) {
  std::vector<std::string> log;
  Probe root(nullptr, "root", log);
  new Probe(&root, "before", log);  // owned already, not part of the layout
  vcl::ReadLayout(root, [&] {
    EXPECT_NE(root.ComponentState() & vcl::csLoading, 0u);
    auto* a = new Probe(&root, "a", log);
    EXPECT_NE(a->ComponentState() & vcl::csLoading, 0u);
    new Probe(a, "a1", log);
    new Probe(&root, "b", log);
    log.push_back("built");
  });
  // "built" comes first, so no Loaded call happens while the callback runs. After that, owned
  // components come before their owner and siblings in order of creation: a1, a, b, root. "before"
  // is absent because it was there already.
  EXPECT_EQ(
      log, (std::vector<std::string>{"built", "loaded a1", "loaded a", "loaded b", "loaded root"}));
  for (int i = 0; i < root.ComponentCount(); ++i) {
    EXPECT_EQ(root.Components(i)->ComponentState() & vcl::csLoading, 0u);
  }
  // A component created after the read must not start out loading, even under the same root.
  EXPECT_EQ(vcl::TComponent(&root).ComponentState() & vcl::csLoading, 0u);
}

TEST(Component, FailedLayoutLeavesNothingLoading) {
  vcl::TComponent root(nullptr);
  vcl::TComponent* child = nullptr;
  // The callback's exception reaches the caller unchanged, and the loading flag is cleared on the
  // way out for the root and for the child already created.
  EXPECT_THROW(vcl::ReadLayout(root,
                               [&] {
                                 child = new vcl::TComponent(&root);
                                 throw vcl::EConvertError("bad value");
                               }),
               vcl::EConvertError);
  EXPECT_EQ(root.ComponentState() & vcl::csLoading, 0u);
  EXPECT_EQ(child->ComponentState() & vcl::csLoading, 0u);
}

TEST(Component, DesigningReachesEveryOwnedComponent) {
  vcl::TComponent root(nullptr);
  auto* child = new vcl::TComponent(&root);
  auto* grandchild = new vcl::TComponent(child);
  EXPECT_FALSE(grandchild->Designing());
  root.SetDesigning(true);
  EXPECT_TRUE(root.Designing());
  EXPECT_TRUE(child->Designing());
  EXPECT_TRUE(grandchild->Designing());
  // A new component takes the state from its owner at construction, without another SetDesigning
  // call.
  EXPECT_TRUE((new vcl::TComponent(child))->Designing()) << "created in a designer";
  root.SetDesigning(false);
  EXPECT_FALSE(grandchild->Designing());
}

TEST(StringList, EditsByIndexAndFindsIgnoringCase) {
  vcl::TStringList list;
  EXPECT_EQ(list.Add("b.spi"), 0);
  EXPECT_EQ(list.Add("C.SPI"), 1);
  list.Insert(0, "a.spi");
  // The index equals the count of 3, which is allowed and appends.
  list.Insert(3, "d.spi");
  list.Put(1, "B.spi");
  EXPECT_EQ(list.Items(), (std::vector<std::string>{"a.spi", "B.spi", "C.SPI", "d.spi"}));
  EXPECT_EQ(list.IndexOf("c.spi"), 2);
  EXPECT_EQ(list.IndexOf("e.spi"), -1);
  list.Delete(0);
  EXPECT_EQ(list[0], "B.spi");
  vcl::TStringList copy;
  copy.Assign(list);
  EXPECT_EQ(copy.Items(), list.Items());
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
}

TEST(StringList, BadIndicesRaiseListErrors) {
  vcl::TStringList list;
  list.Add("only");
  try {
    list.Strings(5);
    ADD_FAILURE() << "index 5 read";
  } catch (const vcl::EListError& e) {
    EXPECT_EQ(e.Message(), "リストのインデックスが範囲を超えています (5)");
  }
  EXPECT_THROW(list.Put(-1, "x"), vcl::EListError);
  EXPECT_THROW(list.Delete(1), vcl::EListError);
  // With one item, Insert accepts 0 and 1, while Put and Delete accept only 0.
  EXPECT_THROW(list.Insert(2, "x"), vcl::EListError);
  EXPECT_EQ(list.Count(), 1);
}

}  // namespace
