// The stand-in edge provider plug-in: the providers it keeps and refuses,
// the declarative providers it lists, and the edges it finds through
// reference attributes and through registered providers.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "data_store/ObjectTestSupport.h"
#include "plugins/edge_provider/EdgeProviderListing.h"
#include "vela/data/accessors/Edge.h"
#include "vela/data/accessors/List.h"
#include "vela/data/accessors/Object.h"
#include "vela/data/accessors/Reference.h"
#include "vela/data/accessors/Sequence.h"
#include "vela/data/accessors/Set.h"
#include "vela/data/strings/Utf8String.h"
#include "vela/data_adaptor/Object.h"
#include "vela/data_adaptor/Reference.h"
#include "vela/data_store/EdgeFactory.h"
#include "vela/data_store/Factory.h"
#include "vela/edge_provider/EdgeCollector.h"
#include "vela/edge_provider/EdgeProviderManagerBase.h"
#include "vela/edge_provider/EdgeProviders.h"

using namespace object_test;
using vela::data::Attribute;
using vela::data::Class;
using vela::data::Edge;
using vela::data::Object;
using vela::data::Reference;
using vela::data::Sequence;
using vela::data::Variable;
using vela::edge_provider::EdgeCollector;
using vela::edge_provider::EdgeProvider;
namespace edges = vela::edge_provider;

namespace {

// The text of an edge's label ("" for a label without contents).
std::string labelOf(const Edge& edge) {
    // The label may hold a null pointer, and a std::string must not be built from one, so null is
    // turned into an empty text here.
    const char* text = edge.label().get();
    return text != nullptr ? text : "";
}

// Tests use this where they must speak to the manager itself and not through an Object, for
// example to pass it an empty Object.
vela::edge_provider::EdgeProviderManagerBase& manager() { return vela::edge_provider::details::edgeProviderManager(); }

// What the stand-in keeps.
const vela::edge_provider_plugin::EdgeProviderListing& listing() {
    // The pointer form of dynamic_cast gives null when the manager is of another type; the throw
    // then ends the test with a clear message where a null dereference would end the process.
    const auto* kept = dynamic_cast<const vela::edge_provider_plugin::EdgeProviderListing*>(&manager());
    if (kept == nullptr) throw std::runtime_error("not the stand-in edge provider");
    return *kept;
}

// A provider that hands out one edge to the object it is told, and
// remembers what it was asked.
class FixedProvider : public EdgeProvider {
public:
    // The base class receives the class and attribute that decide which objects the provider
    // serves. The target may be left out in tests that only look at registration and never ask for
    // edges.
    FixedProvider(Class sourceClass, Attribute sourceAttribute, Object target = Object())
        : EdgeProvider(sourceClass, sourceAttribute), target_(target) {}

    // Counts the call and notes the arguments before it hands over the edge. It does not filter by
    // firstClass itself, which lets a test see whether anything else filters the edges a provider
    // has collected.
    void collectEdges(Object& from, Attribute& attribute, Class& firstClass, Class&, bool flag,
                      EdgeCollector& collector) const override {
        ++asked;
        askedFirstClass = firstClass.Accessor::adaptor();
        askedFlag = flag;
        // The empty Object in third place is the edge's data; targets() relies on it when it
        // expects edgeData() to be empty.
        collector.collect(vela::data::createEdge(from, attribute, Object(), target_));
    }
    const char* description() const override { return "fixed"; }

    // These are mutable because collectEdges is const. They have no lock, so a FixedProvider
    // should be asked from one thread at a time.
    mutable int asked = 0;
    mutable vela::data_adaptor::Adaptor* askedFirstClass = nullptr;
    mutable bool askedFlag = false;

private:
    Object target_;
};

// Withdraws a provider when the test ends, so that the process-wide
// manager forgets it.
struct Registered {
    // If registration throws, the constructor has not finished and the destructor does not run, so
    // a refused provider is not withdrawn. Only the address is passed on: declare the provider
    // before its Registered, so that it is destroyed after the withdrawal.
    explicit Registered(EdgeProvider& provider) : provider_(provider) { edges::registerEdgeProvider(&provider); }
    ~Registered() { edges::unregisterEdgeProvider(&provider_); }
    EdgeProvider& provider_;
};

// The targets of the edges a sequence yields, each checked to start at
// `from` through `attribute`.
std::vector<vela::data_adaptor::Object*> targets(Sequence edges, const Object& from, const Attribute& attribute) {
    // Drains the sequence in its own order and keeps duplicates. next() comes before each
    // current(), the first included, so an empty sequence gives an empty vector.
    std::vector<vela::data_adaptor::Object*> found;
    while (edges.next()) {
        const Edge edge = Access::get<Edge>(edges.current());
        // Ends are compared by adaptor address, that is, by identity. The checks are EXPECT and
        // not ASSERT, because ASSERT can only be used in functions that return void.
        EXPECT_EQ(edge.from().adaptor(), from.adaptor());
        EXPECT_EQ(edge.attribute().adaptor(), attribute.adaptor());
        EXPECT_EQ(labelOf(edge), attribute.name());
        EXPECT_FALSE(edge.edgeData());
        // The raw pointers do not keep the objects alive. Callers only compare them with objects
        // they hold themselves.
        found.push_back(edge.to().adaptor());
    }
    return found;
}

Variable referenceValue(const Object& object) {
    // Lists and sets take their elements as Variables, so the reference is wrapped in one before
    // it is appended or added.
    Variable value;
    Access::setVariable(value, nullptr, nullptr, vela::data::createReference(object, false).adaptor());
    return value;
}

class EdgeProviderPlugin : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, and the members are initialised in the order
    // they are declared. That order matters: the name is needed by toPerson, toPerson by the
    // classes, and the classes by the attributes and objects. Moving a member up can make it read
    // one that is not built yet.
    const std::string personName = uniqueName("Person");
    const Specification toPerson = referenceTo(personName);
    // The attributes cover the cases the tests need: a number that is no reference, a single
    // reference, a list of references and a set of references. toPerson names the class before it
    // is activated, since the class refers to itself.
    const Class person = activateClass(
        personName, {{"age", int32()},
                     {"knows", toPerson},
                     {"friends", list(toPerson)},
                     {"circle", vela::data::DataSpecificationBuilder<32768>().setElementSpecification(toPerson).build(
                                    DataSpecificationLevel::Access)}});
    // Employee adds no attributes of its own, so an attribute looked up on person also serves
    // carol. Robot is unrelated to Person and has its own attribute that is also called knows.
    const Class employee = activateClass(uniqueName("Employee"), {}, personName.c_str());
    const Class robot = activateClass(uniqueName("Robot"), {{"knows", toPerson}});
    const Attribute age = person.lookupAttribute("age");
    const Attribute knows = person.lookupAttribute("knows");
    const Attribute friends = person.lookupAttribute("friends");
    const Attribute circle = person.lookupAttribute("circle");
    Object alice = vela::data::createTransientObject(person);
    Object bob = vela::data::createTransientObject(person);
    Object carol = vela::data::createTransientObject(employee);

    // The empty default for firstClass means that targets of every class are kept. The second
    // class stays empty and the flag false; a test that needs other values calls edges() on the
    // object directly.
    Sequence edgesOf(Object& object, const Attribute& attribute, const Class& firstClass = Class()) {
        return object.edges(attribute, firstClass, Class(), false);
    }
};

TEST_F(EdgeProviderPlugin, AReferenceAttributeGivesTheEdgeToItsObject) {
    // A reference attribute that has not been set gives an empty sequence, not an error.
    EXPECT_TRUE(targets(edgesOf(alice, knows), alice, knows).empty());
    Access::get<Reference>(alice["knows"]).set(bob, true);
    EXPECT_EQ(targets(edgesOf(alice, knows), alice, knows), (std::vector<vela::data_adaptor::Object*>{bob.adaptor()}));

    // Set to another object, the edge goes there.
    Access::get<Reference>(alice["knows"]).set(carol, true);
    EXPECT_EQ(targets(edgesOf(alice, knows), alice, knows),
              (std::vector<vela::data_adaptor::Object*>{carol.adaptor()}));

    // An object that has gone gives no edge.
    {
        // This handle is the only one, so the object goes at the end of the block although alice's
        // attribute was set to it. The edges must be asked for after the block, when the reference
        // no longer leads to an object.
        Object gone = vela::data::createTransientObject(person);
        Access::get<Reference>(alice["knows"]).set(gone, true);
    }
    EXPECT_TRUE(targets(edgesOf(alice, knows), alice, knows).empty());
}

TEST_F(EdgeProviderPlugin, ListsAndSetsOfReferencesGiveAnEdgeForEachObject) {
    // The List obtained here works on alice's own value: what is appended shows up in her edges
    // without being written back.
    vela::data::List list = Access::get<vela::data::List>(alice["friends"]);
    list.append(referenceValue(bob));
    list.append(referenceValue(carol));
    list.append(referenceValue(bob));
    // Bob was appended twice and appears twice: the three entries give three edges in list order.
    EXPECT_EQ(targets(edgesOf(alice, friends), alice, friends),
              (std::vector<vela::data_adaptor::Object*>{bob.adaptor(), carol.adaptor(), bob.adaptor()}));

    vela::data::Set set = Access::get<vela::data::Set>(alice["circle"]);
    set.add(referenceValue(bob));
    set.add(referenceValue(carol));
    std::vector<vela::data_adaptor::Object*> found = targets(edgesOf(alice, circle), alice, circle);
    std::vector<vela::data_adaptor::Object*> expected{bob.adaptor(), carol.adaptor()};
    // The test does not depend on the order in which a set yields its elements, so both sides are
    // sorted by address before they are compared.
    std::sort(found.begin(), found.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);
}

TEST_F(EdgeProviderPlugin, AFirstClassKeepsOnlyTargetsOfThatClass) {
    vela::data::List list = Access::get<vela::data::List>(alice["friends"]);
    list.append(referenceValue(bob));
    list.append(referenceValue(carol));
    // Bob is a plain person and carol an employee. Filtering by employee leaves carol, filtering
    // by person keeps both because a subclass counts as well, and the unrelated robot leaves
    // nothing.
    EXPECT_EQ(targets(edgesOf(alice, friends, employee), alice, friends),
              (std::vector<vela::data_adaptor::Object*>{carol.adaptor()}));
    EXPECT_EQ(targets(edgesOf(alice, friends, person), alice, friends),
              (std::vector<vela::data_adaptor::Object*>{bob.adaptor(), carol.adaptor()}));
    EXPECT_TRUE(targets(edgesOf(alice, friends, robot), alice, friends).empty());
}

TEST_F(EdgeProviderPlugin, EdgesOfPersistentObjectsReferToThemThroughTheirStore) {
    Object stored = vela::data::createPersistentObject(person);
    Object other = vela::data::createPersistentObject(person);
    Access::get<Reference>(stored["knows"]).set(other, true);
    Sequence found = edgesOf(stored, knows);
    // ASSERT stops the test here if there is no edge, because current() below needs a successful
    // next(). The second next() must fail, which shows that one reference gives exactly one edge.
    ASSERT_TRUE(found.next());
    const Edge edge = Access::get<Edge>(found.current());
    EXPECT_EQ(edge.to().adaptor(), other.adaptor());
    EXPECT_FALSE(found.next());

    // The reference to an end is made by that end's store.
    const Reference toOther = edge.toReference();
    EXPECT_EQ(toOther.adaptor()->dataStoreAdaptor(), other.adaptor()->dataStoreAdaptor());
    EXPECT_EQ(toOther.dataStoreId(), 1u);
    // Following the reference leads back to the very same object, not to a copy of it.
    EXPECT_EQ(toOther.referencedObject().adaptor(), other.adaptor());
}

TEST_F(EdgeProviderPlugin, OtherAttributesAndEmptyArgumentsAreRefused) {
    // The attribute is valid but holds an int32, so the request is reported instead of being
    // answered with an empty sequence.
    EXPECT_EQ(raised([&] { edgesOf(alice, age); }), "36: Edges follow reference attributes only: age.");
    EXPECT_EQ(raised([&] { edgesOf(alice, Attribute()); }), "29: NULL Attribute component.");
    // Only the missing object can be the reason for this report: the attribute is valid, and empty
    // classes are accepted, as the defaults of edgesOf show.
    EXPECT_EQ(raised([&] {
                  Object none;
                  Attribute through = knows;
                  Class no;
                  manager().edges(none, through, no, no, false);
              }),
              "29: NULL Object component.");
}

TEST_F(EdgeProviderPlugin, ARegisteredProviderServesItsAttributeForItsClassAndSubclasses) {
    FixedProvider fixed(person, knows, alice);
    Registered registration(fixed);
    // Bob's own reference leads to carol while the provider answers alice. Getting alice alone
    // shows that the provider takes the place of the reference and does not add to it.
    Access::get<Reference>(bob["knows"]).set(carol, true);

    // The first class is employee, yet alice, a plain person, comes back: the class is passed to
    // the provider, and the edges it collects are not filtered again.
    EXPECT_EQ(targets(bob.edges(knows, employee, Class(), true), bob, knows),
              (std::vector<vela::data_adaptor::Object*>{alice.adaptor()}));
    EXPECT_EQ(fixed.asked, 1);
    EXPECT_EQ(fixed.askedFirstClass, employee.Accessor::adaptor());
    EXPECT_TRUE(fixed.askedFlag);
    // Carol is an employee, so this request reaches the provider registered for person through her
    // superclass.
    EXPECT_EQ(targets(edgesOf(carol, knows), carol, knows), (std::vector<vela::data_adaptor::Object*>{alice.adaptor()}));
    EXPECT_EQ(fixed.asked, 2);

    // Another class with an attribute of the same name is not served.
    Object machine = vela::data::createTransientObject(robot);
    Access::get<Reference>(machine["knows"]).set(bob, true);
    const Attribute robotKnows = robot.lookupAttribute("knows");
    // The robot's edge follows its reference to bob, and the count stays at 2, so the provider was
    // not even asked.
    EXPECT_EQ(targets(edgesOf(machine, robotKnows), machine, robotKnows),
              (std::vector<vela::data_adaptor::Object*>{bob.adaptor()}));
    EXPECT_EQ(fixed.asked, 2);
}

// Providers for a class and for its subclass may both be registered; each
// object is served by the one of its own class or, failing that, of its
// nearest superclass, whichever came first.
TEST_F(EdgeProviderPlugin, TheProviderOfTheNearestClassServesAnObject) {
    // Chief has no provider of its own. Going up from it, employee comes before person, so boss
    // must get bob from forEmployees and not alice from forPersons.
    const Class chief = activateClass(uniqueName("Chief"), {}, employee.name());
    Object boss = vela::data::createTransientObject(chief);
    FixedProvider forPersons(person, knows, alice), forEmployees(employee, knows, bob);
    for (const bool personsFirst : {true, false}) {
        SCOPED_TRACE(personsFirst ? "persons' provider first" : "employees' provider first");
        // Both registrations end with each pass, the second one first, so the next pass starts
        // without them and really does register in the other order.
        Registered first(personsFirst ? static_cast<EdgeProvider&>(forPersons) : forEmployees);
        Registered second(personsFirst ? static_cast<EdgeProvider&>(forEmployees) : forPersons);
        EXPECT_EQ(targets(edgesOf(bob, knows), bob, knows), (std::vector<vela::data_adaptor::Object*>{alice.adaptor()}));
        EXPECT_EQ(targets(edgesOf(carol, knows), carol, knows), (std::vector<vela::data_adaptor::Object*>{bob.adaptor()}));
        EXPECT_EQ(targets(edgesOf(boss, knows), boss, knows), (std::vector<vela::data_adaptor::Object*>{bob.adaptor()}));
    }
}

TEST_F(EdgeProviderPlugin, ASecondProviderForTheSameClassAndAttributeIsRefused) {
    FixedProvider first(person, knows), second(person, knows), forFriends(person, friends);
    {
        Registered registration(first);
        // Registering the same provider again is accepted and adds no second entry. A single
        // withdrawal is enough to remove it, as the count of 0 after the block shows.
        edges::registerEdgeProvider(&first);
        // The class is the same but the attribute differs, so this provider does not clash with
        // the first.
        Registered another(forFriends);
        EXPECT_EQ(raised([&] { edges::registerEdgeProvider(&second); }),
                  "50: Generator has already been registered for the type " +
                      std::to_string(static_cast<int>(person.classNumber())));
        const std::vector<EdgeProvider*> kept = listing().registeredProviders();
        EXPECT_EQ(std::count(kept.begin(), kept.end(), &first), 1);
        EXPECT_EQ(std::count(kept.begin(), kept.end(), &forFriends), 1);
        EXPECT_EQ(std::count(kept.begin(), kept.end(), &second), 0);
    }
    // Once the first is withdrawn, the second is taken.
    Registered registration(second);
    const std::vector<EdgeProvider*> kept = listing().registeredProviders();
    EXPECT_EQ(std::count(kept.begin(), kept.end(), &first), 0);
    EXPECT_EQ(std::count(kept.begin(), kept.end(), &second), 1);
}

// A provider that, asked for edges, says that it runs and waits until it
// is let go; then it gives the edge from the object to itself.
class HeldProvider : public EdgeProvider {
public:
    HeldProvider(Class sourceClass, Attribute sourceAttribute) : EdgeProvider(sourceClass, sourceAttribute) {}

    // The wait gives up the mutex while it sleeps, so that release() can set letGo. Since letGo is
    // not reset, any later call runs straight through.
    void collectEdges(Object& from, Attribute& attribute, Class&, Class&, bool, EdgeCollector& collector) const override {
        std::unique_lock<std::mutex> lock(mutex);
        running = true;
        // The test and the provider wait on the same condition variable for different flags, so
        // all waiters are woken and each checks its own.
        changed.notify_all();
        changed.wait(lock, [this] { return letGo; });
        collector.collect(vela::data::createEdge(from, attribute, Object(), from));
    }
    const char* description() const override { return "held"; }

    // Returns at once if the provider has already started, because the flag is tested before the
    // wait; a notification sent earlier is therefore not lost.
    void waitUntilRunning() const {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [this] { return running; });
    }
    void release() const {
        {
            // Setting the flag under the mutex keeps it from slipping in between the provider's
            // test of letGo and its sleep, which would lose the wake-up.
            std::lock_guard<std::mutex> lock(mutex);
            letGo = true;
        }
        changed.notify_all();
    }

private:
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    mutable bool running = false;
    mutable bool letGo = false;
};

// The application destroys a provider once it has withdrawn it; a call on
// another thread that is still running the provider must end first.
TEST_F(EdgeProviderPlugin, WithdrawingAProviderWaitsForTheCallsRunningItOnOtherThreads) {
    HeldProvider held(person, knows);
    // Registered is not used here, because the withdrawal has to happen on another thread and in
    // the middle of the test.
    edges::registerEdgeProvider(&held);
    std::thread asking([&] {
        EXPECT_EQ(targets(edgesOf(alice, knows), alice, knows), (std::vector<vela::data_adaptor::Object*>{alice.adaptor()}));
    });
    // Without this wait the withdrawal could finish before the provider was ever entered, and
    // there would be no running call for it to wait for.
    held.waitUntilRunning();

    std::atomic<bool> withdrawn{false};
    std::thread withdrawing([&] {
        edges::unregisterEdgeProvider(&held);
        withdrawn = true;
    });
    // Gives the withdrawing thread time to reach the manager. If the pause is too short, a manager
    // that does not wait could go unnoticed, but one that does wait cannot fail because of it.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(withdrawn) << "withdrawn while another thread was running it";
    // The release must come before the joins: the asking thread waits for it, and the withdrawing
    // thread waits for the asking one.
    held.release();
    asking.join();
    withdrawing.join();
    EXPECT_TRUE(withdrawn);
    const std::vector<EdgeProvider*> kept = listing().registeredProviders();
    EXPECT_EQ(std::count(kept.begin(), kept.end(), &held), 0);
}

// A provider that withdraws itself while it runs.
class SelfWithdrawingProvider : public EdgeProvider {
public:
    SelfWithdrawingProvider(Class sourceClass, Attribute sourceAttribute) : EdgeProvider(sourceClass, sourceAttribute) {}
    void collectEdges(Object& from, Attribute& attribute, Class&, Class&, bool, EdgeCollector& collector) const override {
        // The cast is needed because collectEdges is const. A withdrawal waits for calls on other
        // threads, but it must not wait for the call it is made from, or this line would block for
        // good.
        edges::unregisterEdgeProvider(const_cast<SelfWithdrawingProvider*>(this));
        // The provider is still usable after the withdrawal, since it lives in the test's own
        // scope, and the edge it collects now still reaches the caller.
        collector.collect(vela::data::createEdge(from, attribute, Object(), from));
    }
    const char* description() const override { return "once"; }
};

TEST_F(EdgeProviderPlugin, AProviderMayWithdrawItselfWhileItRuns) {
    SelfWithdrawingProvider once(person, knows);
    edges::registerEdgeProvider(&once);
    EXPECT_EQ(targets(edgesOf(alice, knows), alice, knows), (std::vector<vela::data_adaptor::Object*>{alice.adaptor()}));
    // Withdrawn: the reference attribute is followed again.
    EXPECT_TRUE(targets(edgesOf(alice, knows), alice, knows).empty());
}

TEST_F(EdgeProviderPlugin, ProvidersWithoutClassOrAttributeAreRefused) {
    // Both providers can be built with an empty part; the refusal comes only when they are
    // registered. As none of them is taken, nothing has to be withdrawn.
    FixedProvider noClass(Class(), knows), noAttribute(person, Attribute());
    EXPECT_EQ(raised([] { edges::registerEdgeProvider(nullptr); }), "49: Null edge generator.");
    EXPECT_EQ(raised([&] { edges::registerEdgeProvider(&noClass); }), "29: NULL Class component.");
    EXPECT_EQ(raised([&] { edges::registerEdgeProvider(&noAttribute); }), "29: NULL Attribute component.");
    EXPECT_EQ(raised([&] { manager().registerEdgeProvider(nullptr); }), "49: Null edge generator.");
}

// An expression as the plug-in receives it; it only passes through.
class CountedExpression : public vela::expression::OperatorExpression {};

TEST_F(EdgeProviderPlugin, DeclarativeProvidersAreKeptAndListedInOrder) {
    // The added entries are not removed by this test, so positions and sizes are counted from what
    // the list held before.
    const std::size_t before = listing().declarativeProviders().size();
    boost::intrusive_ptr<vela::expression::OperatorExpression> parsed(new CountedExpression);
    edges::addDeclarativeEdgeProvider(person, knows, "knows.age > 30");
    edges::addDeclarativeEdgeProvider(employee, friends, parsed);
    // One reference is parsed itself and the other is the manager's. This has to be checked before
    // the list is copied into listed, whose entries may hold references of their own.
    EXPECT_EQ(parsed->referenceCount(), 2);

    const std::vector<vela::edge_provider_plugin::DeclarativeEdgeProvider> listed = listing().declarativeProviders();
    ASSERT_EQ(listed.size(), before + 2);
    EXPECT_EQ(listed[before].sourceClass.adaptor(), person.adaptor());
    EXPECT_EQ(listed[before].attribute.adaptor(), knows.adaptor());
    // An entry carries what it was given: the first has the text and no expression, the second the
    // very expression object that was passed.
    EXPECT_EQ(listed[before].text, "knows.age > 30");
    EXPECT_FALSE(listed[before].expression);
    EXPECT_EQ(listed[before + 1].sourceClass.adaptor(), employee.adaptor());
    EXPECT_EQ(listed[before + 1].expression.get(), parsed.get());

    boost::intrusive_ptr<vela::expression::OperatorExpression> none;
    EXPECT_EQ(raised([&] { edges::addDeclarativeEdgeProvider(person, knows, none); }),
              "36: Null argument: expression.");
    // The cast chooses the overload that takes text, as the typed empty pointer above chooses the
    // one that takes an expression.
    EXPECT_EQ(raised([&] { edges::addDeclarativeEdgeProvider(person, knows, static_cast<const char*>(nullptr)); }),
              "36: Null argument: expression.");
    EXPECT_EQ(raised([&] { edges::addDeclarativeEdgeProvider(Class(), knows, "x"); }), "29: NULL Class component.");
    // The refused calls have left no entry behind.
    EXPECT_EQ(listing().declarativeProviders().size(), before + 2);
}

TEST_F(EdgeProviderPlugin, TheDefaultProviderServesEveryClassAndAttribute) {
    const EdgeProvider& fallback = edges::defaultEdgeProvider();
    // Both calls must return the same object, so the address is compared. Its class and attribute
    // are empty, which registerEdgeProvider would refuse in a provider of the application.
    EXPECT_EQ(&edges::defaultEdgeProvider(), &fallback);
    EXPECT_FALSE(fallback.sourceClass());
    EXPECT_FALSE(fallback.sourceAttribute());
    EXPECT_STREQ(fallback.description(), "references of the attribute");
}

}  // namespace
