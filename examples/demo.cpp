// The data layer end to end, as a client sees it.
#include <iostream>

#include "vela/kaData125.h"

using namespace vela::data;

namespace {

void showLogicalTypes() {
    std::cout << "Logical types\n";
    for (LogicalType::type type : {LogicalType::Integer, LogicalType::String, LogicalType::List, LogicalType::Numeric}) {
        std::cout << "  " << LogicalType::toString(type) << " (" << static_cast<unsigned>(type) << ")"
                  << (LogicalType::isCategory(type) ? " is a category" : "") << '\n';
    }
    // Logical type, storage and encoding go into one Primitive, which is printed below as a single
    // unsigned short.
    const Primitive signed64 = Primitive::create(LogicalType::Integer, IntegerStorage::Bits64, IntegerEncoding::Signed);
    std::cout << "  Integer, " << IntegerStorage::toString(IntegerStorage::Bits64) << ", "
              << IntegerEncoding::toString(IntegerEncoding::Signed) << " packs as "
              << static_cast<unsigned short>(signed64) << '\n';
}

void showDatesAndTimes() {
    std::cout << "Dates and times\n";
    const Date landing(1969, 7, 20);
    // Indexed directly by dayOfWeek(), so the order must match its numbering, with Sunday as 0.
    // The landing on 20 July 1969 fell on a Sunday and picks the first entry.
    static const char* const dayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    std::cout << "  " << toText(landing) << " was a " << dayNames[landing.dayOfWeek()] << '\n';
    std::cout << "  " << toText(Date::MaxValue) << " is the last date\n";
    const Time lunch(13, 5, 9, 20, 250, DateTimeKind::Local);
    std::cout << "  " << toText(lunch) << " has " << lunch.ticks() << " ticks\n";
    const DateTimeOffset meeting(Date(2026, 12, 22), Time(9, 30, 0, 0, 0, DateTimeKind::Local), -330);
    std::cout << "  " << toText(meeting) << '\n';
    std::cout << "  " << toText(Interval(1, 2, 3, 4, 5)) << " is an interval of "
              << Interval(1, 2, 3, 4, 5).totalHours() << " hours\n";
    // A default-constructed Date is the null date; the line says yes when it compares less than a
    // real one.
    std::cout << "  null orders first: " << (Date() < landing ? "yes" : "no") << '\n';
}

void showDecimals() {
    std::cout << "Decimals\n";
    // Parsed from text, so the price never passes through a binary floating-point value; times 3
    // it comes to 37.50.
    const DotNetDecimal price = DotNetDecimal::parse("12.50");
    const DotNetDecimal quantity(3);
    std::cout << "  " << price << " * " << quantity << " = " << price * quantity << '\n';
    // One third has no finite decimal form, so what is printed is a rounded quotient.
    std::cout << "  1 / 3 = " << DotNetDecimal::One / quantity << '\n';
    std::cout << "  largest: " << DotNetDecimal::MaxValue << '\n';
    try {
        // This addition is expected to throw. The line after it runs only if no exception came,
        // which is why it prints "unexpected"; the handler below keeps the rest of the demo going.
        const DotNetDecimal tooLarge = DotNetDecimal::MaxValue + DotNetDecimal::One;
        std::cout << "  unexpected: " << tooLarge << '\n';
    } catch (const vela::error::Exception& e) {
        std::cout << "  largest + 1: " << e.what() << '\n';
    }
}

void showSpecificationsAndVariables() {
    std::cout << "Specifications and values\n";
    // Specifications built on the spot are kept in an intrusive_ptr beside
    // the Variables that use them: a Variable does not own its specification.
    const boost::intrusive_ptr<DataSpecification> int16 = DataSpecificationBuilder<4>()
                                                              .setEncoding(IntegerEncoding::Signed)
                                                              .setStorage(IntegerStorage::Bits16)
                                                              .build(DataSpecificationLevel::Access, false);
    // Takes int16 as its element specification, so the list type is described by nesting one
    // specification in another.
    const boost::intrusive_ptr<DataSpecification> listOfInt16 =
        DataSpecificationBuilder<16384>().setElementSpecification(int16).build(DataSpecificationLevel::Compare, false);
    std::cout << "  " << int16->toString() << ", " << listOfInt16->toString() << ", "
              << SpecificationForBase<double>::get()->toString() << '\n';

    // This Variable is tied to Int16 from the start, whereas wide below has no specification until
    // set<double> gives it one. That difference decides what a later set may store.
    Variable small(int16.get());
    details::ValueAccess::set<int>(small, 1200);
    Variable wide;
    // Half a unit above small, so the comparison below crosses from Int16 to double and depends on
    // the fraction: cut to integers, both would be 1200.
    details::ValueAccess::set<double>(wide, 1200.5);
    std::cout << "  " << small.specification()->toString() << " " << details::ValueAccess::get<int>(small) << " vs "
              << wide.specification()->toString() << " " << details::ValueAccess::get<double>(wide)
              << ": compare gives " << small.compare(wide) << '\n';
    try {
        // Int16 ends at 32767, so the set throws instead of storing a shortened value. The
        // Variable's own specification sets the limit, not the int named in the call.
        details::ValueAccess::set<int>(small, 70000);
    } catch (const vela::error::Exception& e) {
        std::cout << "  70000 into Int16: " << e.what() << '\n';
    }
}

void showClasses() {
    std::cout << "Classes\n";
    const boost::intrusive_ptr<DataSpecification> name = DataSpecificationBuilder<16>()
                                                             .setEncoding(StringEncoding::Utf8)
                                                             .setStorage(StringStorage::Variable)
                                                             .build(DataSpecificationLevel::Access, false);
    const boost::intrusive_ptr<DataSpecification> age = DataSpecificationBuilder<4>()
                                                            .setEncoding(IntegerEncoding::Signed)
                                                            .setStorage(IntegerStorage::Bits32)
                                                            .build(DataSpecificationLevel::Access, false);
    // build() only makes the class; it has to be activated with a provider before the lookup by
    // name below can find it.
    Class person = ClassBuilder("demo.Person").addAttribute("name", name).addAttribute("age", age).build();
    vela::schema_provider::SchemaProvider::transientProvider()->activateClass(person);

    // Built as "demo.Person" but looked up as "demo::Person", to show that both separators lead to
    // the same class.
    const Class found = lookupClass("demo::Person");
    // std::hex stays in force on the stream, so std::dec has to follow the class number; otherwise
    // the attribute count and later integers would come out in hexadecimal too.
    std::cout << "  " << found.name() << " is class 0x" << std::hex << found.classNumber() << std::dec << " with "
              << found.numberOfAttributes() << " attributes:";
    // Attributes are addressed by position, from 0 to numberOfAttributes() - 1; here 0 is the name
    // and 1 the age.
    for (unsigned i = 0; i < found.numberOfAttributes(); ++i) {
        const Attribute attribute = found.attribute(i);
        std::cout << ' ' << attribute.name() << " (" << attribute.attributeValueSpecification()->toString() << ")";
    }
    std::cout << "\n  its objects are " << found.objectSpecification()->toString() << " values\n";
}

void showObjectsAndCollections() {
    using Access = details::ValueAccess;
    std::cout << "Objects and collections\n";
    // The standard specifications live as long as the process, so Variables
    // and classes may use them freely.
    const boost::intrusive_ptr<DataSpecification> int32 = SpecificationForBase<int>::get();
    const boost::intrusive_ptr<DataSpecification> lines =
        DataSpecificationBuilder<16384>().setElementSpecification(int32).build(DataSpecificationLevel::Access, false);
    Class order = ClassBuilder("demo.Order").addAttribute("quantity", int32).addAttribute("lines", lines).build();
    // Activation comes before createTransientObject, which needs a class that is ready for use.
    vela::schema_provider::SchemaProvider::transientProvider()->activateClass(order);

    Object first = createTransientObject(order);
    Variable quantity = first.attributeValue("quantity");  // bound to the object's attribute
    // Since quantity is bound, this writes into the order itself; the output below fetches the
    // attribute afresh and reads 3.
    Access::set<int>(quantity, 3);
    // The List is a handle to the object's own list rather than a separate one, so the three
    // appends fill the attribute. Indexes start at 0, which makes orderLines[1] the 20.
    List orderLines = Access::get<List>(first.attributeValue("lines"));
    for (int line : {10, 20, 30}) orderLines.append(valueOf(line));
    std::cout << "  order: quantity " << Access::get<int>(first.attributeValue("quantity")) << ", "
              << orderLines.size() << " lines, the second " << Access::get<int>(orderLines[1]) << '\n';

    const Reference toFirst = createReference(first, false);
    // A result of 0 from compare means equal, so yes is printed when following the reference leads
    // back to the first order.
    std::cout << "  a reference to it finds it again: "
              << (toFirst.referencedObject().compare(first) == 0 ? "yes" : "no") << '\n';

    const boost::intrusive_ptr<DataSpecification> setOfInt32 =
        DataSpecificationBuilder<32768>().setElementSpecification(int32).build(DataSpecificationLevel::Access, false);
    Set seen = createSet(setOfInt32);
    // The second 3 is a duplicate and adds nothing, so four calls to add leave three values.
    for (int value : {3, 1, 3, 2}) seen.add(valueOf(value));
    std::cout << "  set of 3, 1, 3, 2 holds " << seen.size() << " values; contains 2: "
              << (seen.contains(valueOf(2)) ? "yes" : "no") << '\n';

    // A map needs two specifications, one for its keys and one for its values; the entries below
    // therefore pair an int with a double.
    const boost::intrusive_ptr<DataSpecification> mapOfPrices = DataSpecificationBuilder<65536>()
                                                                    .setKeySpecification(int32)
                                                                    .setElementSpecification(SpecificationForBase<double>::get())
                                                                    .build(DataSpecificationLevel::Access, false);
    Map prices = createMap(mapOfPrices);
    prices.add(valueOf(10), valueOf(2.5));
    // Because subscripting adds a missing key, the map has two entries from here on: 10 with 2.5
    // and 20 with 0 until the next line writes 4.75.
    Variable price = prices[valueOf(20)];  // inserts the key with a default value, bound to it
    Access::set<double>(price, 4.75);      // writes into the map
    std::cout << "  " << mapOfPrices->toString() << " with " << prices.size() << " entries; price of 20: "
              << Access::get<double>(prices.getValue(valueOf(20))) << '\n';
}

void showEdgesAndWalks() {
    using Access = details::ValueAccess;
    std::cout << "Edges and walks\n";
    // The target class is given by name, as it doesn't exist yet: the specification is needed to
    // build the very class that it refers to.
    const boost::intrusive_ptr<DataSpecification> toPerson =
        DataSpecificationBuilder<4096>().setReferencedClass("demo.Friend").build(DataSpecificationLevel::Access);
    Class person = ClassBuilder("demo.Friend").addAttribute("knows", toPerson).build();
    vela::schema_provider::SchemaProvider::transientProvider()->activateClass(person);
    // Fetched from the class after activation; the same attribute then selects the edges to follow
    // and labels the edge made by hand.
    const Attribute knows = person.lookupAttribute("knows");
    Object alice = createTransientObject(person), bob = createTransientObject(person),
           carol = createTransientObject(person);
    // The Reference taken from the attribute still refers to alice's storage, so setting it
    // through a temporary links alice to bob.
    Access::get<Reference>(alice.attributeValue("knows")).set(bob, true);

    // The edge provider plug-in is loaded now; its stand-in follows the
    // reference.
    Sequence found = alice.edges(knows, Class(), Class(), false);
    // The sequence starts before its first edge, so next() has to succeed before current() is
    // read. The loop adds the one edge that alice has, to bob.
    Walk path = createWalk();
    while (found.next()) path.append(Access::get<Edge>(found.current()));
    // Nothing stored links bob to carol, so this edge is made by hand. It starts at bob, where the
    // previous one ends, and so extends the walk to two edges, alice to bob to carol.
    path.append(createEdge(bob, knows, Object(), carol));
    std::cout << "  a walk of " << path.length() << " edges labelled \"" << path.first().label().get()
              << "\", from alice: " << (path.first().from().compare(alice) == 0 ? "yes" : "no")
              << ", to carol: " << (path.last().to().compare(carol) == 0 ? "yes" : "no") << '\n';
}

void showJsonAndNq() {
    std::cout << "JSON and NQ\n";
    // The typical request end to end: a class defined at run time, an object
    // with a string, numbers, a date and lists, written in both syntaxes.
    Class person = activateClass(ClassBuilder("demo.Member")
                                     .addAttribute("name", specificationOf<Utf8String>())
                                     .addAttribute("age", specificationOf<int>())
                                     .addAttribute("born", specificationOf<Date>())
                                     .addAttribute("height", specificationOf<double>())
                                     .addAttribute("tags", listOf(specificationOf<Utf8String>()))
                                     .addAttribute("scores", listOf(specificationOf<double>()))
                                     .build());
    Object ann = createTransientObject(person);
    // The double quotes and the apostrophe are there on purpose: text inside a quoted literal has
    // to be escaped, and the two syntaxes can be compared on the same name.
    ann.set("name", "Ann \"Annie\" O'Neil");
    ann.set("age", 42);
    ann.set("born", Date(1983, 4, 1));
    ann.set("height", 1.68);
    // As with the order's lines, the List is bound to the attribute, so the appends below reach
    // ann without setting the attribute again.
    List tags = ann.get<List>("tags");
    for (const char* tag : {"admin", "ops"}) tags.append(tag);
    List scores = ann.get<List>("scores");
    for (double score : {9.5, 3.14159265}) scores.append(score);

    // The object is wrapped in a Variable, whose toJSON and toNQ write the whole value straight to
    // the stream, nested lists included.
    const Variable value = valueOf(ann);
    std::cout << "  JSON: ";
    value.toJSON(std::cout, false, false, 0, nullptr);
    std::cout << "\n  NQ:   ";
    value.toNQ(std::cout, false, false, 0, nullptr);
    std::cout << "\n  indented JSON:\n";
    // Same value and method as the first JSON output; only the two flags and the number differ,
    // and they switch to the indented layout.
    value.toJSON(std::cout, true, true, 2, nullptr);
    std::cout << '\n';
}

void showPersistentObjects() {
    std::cout << "The persistent store\n";
    // A class of the persistent provider is kept in the store's file, so a
    // later run finds it, and the objects of it, again.
    Class visit = lookupClass("demo.Visit", false, vela::schema_provider::SchemaProvider::defaultPersistentProvider());
    // The lookup gives an empty handle when the store has no such class, as on a first run. Only
    // then is the class built and activated; later runs use the one already kept.
    if (!visit) {
        visit = ClassBuilder("demo.Visit")
                    .addAttribute("number", specificationOf<int>())
                    .addAttribute("note", specificationOf<Utf8String>())
                    .build();
        vela::schema_provider::SchemaProvider::defaultPersistentProvider()->activateClass(visit);
    }
    int earlier = 0;
    // The scan has to run before the new object is created, or that object would be counted and
    // listed as coming from an earlier run.
    Sequence kept = createScanSequence(0, "demo.Visit");
    for (Variable each : kept) {
        Object visitObject = get<Object>(each);
        std::cout << "  found from an earlier run: visit " << visitObject.get<int>("number") << ", \""
                  << visitObject.get<std::string>("note") << "\"\n";
        // The count gives the new visit its number and chooses its note: with two earlier visits
        // found, the new one is number 3.
        ++earlier;
    }
    vela::data_store::ChangeGroup group;  // one transaction for the new object and its values
    Object now = createPersistentObject(visit);
    now.set("number", earlier + 1);
    now.set("note", earlier == 0 ? "the first run" : "a later run");
    // Commit comes after the object and both of its values are in place, so a later scan can't
    // meet a visit that lacks its number or note. The message below claims success only once this
    // call has returned.
    group.commit();
    std::cout << "  kept visit " << earlier + 1 << " for the next run (" << (earlier == 0 ? "run the demo again to see it" : "and the earlier ones are still there") << ")\n";
}

void showGuidsAndErrors() {
    std::cout << "GUIDs\n";
    // A default-constructed Guid is the nil one; the random one on the next line makes the output
    // differ from run to run.
    std::cout << "  nil:    " << Guid().toString() << '\n';
    std::cout << "  random: " << Guid::create().toString() << '\n';

    std::cout << "Errors\n";
    try {
        // Expected to leave by throwing; if it returned, the Errors section would simply stay
        // empty.
        report(DataError::OutOfRange, 5, 0, 3);
    } catch (const vela::error::Exception& e) {
        // The exception carries a structured error beside its text: the component's code and the
        // error number identify it without parsing what().
        std::cout << "  " << e.error()->component()->code() << ' ' << e.error()->number() << ": " << e.what() << '\n';
    }
}

}  // namespace

// Runs the sections one after another. Each activates classes under names of its own, so they
// don't collide in the provider, and a new section should keep to that. Sections that provoke an
// error catch it themselves; a library exception that gets this far is a real failure, skips the
// remaining sections and makes the exit status 1. Exceptions of other types aren't caught here.
int main() {
    try {
        showLogicalTypes();
        showDatesAndTimes();
        showDecimals();
        showSpecificationsAndVariables();
        showClasses();
        showObjectsAndCollections();
        showEdgesAndWalks();
        showJsonAndNq();
        showPersistentObjects();
        showGuidsAndErrors();
    } catch (const vela::error::Exception& e) {
        // Goes to the error stream, so the failure stays visible when the normal output is
        // redirected.
        std::cerr << "demo failed: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
