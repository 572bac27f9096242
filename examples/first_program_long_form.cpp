// The first program of first_program.cpp written without the short forms:
// builders, ValueAccess, bound Variables and sequences by hand. Both print
// the same; the tests compare them.
#include <iostream>

#include "vela/kaData125.h"

using namespace vela::data;
using Access = details::ValueAccess;

namespace {

// Puts a native value into a fresh Variable, because the list, set and map calls below are handed
// Variables rather than plain ints. T is deduced from the argument, so value(7) goes through
// Access::set<int>.
template <class T>
Variable value(const T& native) {
    Variable v;
    Access::set<T>(v, native);
    return v;
}

}  // namespace

int main() {
    // Signed 16 bits hold -32768 to 32767: the years 2001 and 2003 fit, while the 70000 tried at
    // the end does not.
    const boost::intrusive_ptr<DataSpecification> int16 = DataSpecificationBuilder<4>()
                                                              .setEncoding(IntegerEncoding::Signed)
                                                              .setStorage(IntegerStorage::Bits16)
                                                              .build(DataSpecificationLevel::Access, false);
    // One specification serves the pages attribute, the elements of the list and the set, and both
    // sides of the map.
    const boost::intrusive_ptr<DataSpecification> int32 = DataSpecificationBuilder<4>()
                                                              .setEncoding(IntegerEncoding::Signed)
                                                              .setStorage(IntegerStorage::Bits32)
                                                              .build(DataSpecificationLevel::Access, false);
    const boost::intrusive_ptr<DataSpecification> listOfInt32 =
        DataSpecificationBuilder<16384>().setElementSpecification(int32).build(DataSpecificationLevel::Access, false);
    const boost::intrusive_ptr<DataSpecification> setOfInt32 =
        DataSpecificationBuilder<32768>().setElementSpecification(int32).build(DataSpecificationLevel::Access, false);
    // The class is given by name because it does not exist yet: it is built below, with this
    // specification as one of its parts. The name must match the one passed to ClassBuilder.
    const boost::intrusive_ptr<DataSpecification> toBook =
        DataSpecificationBuilder<4096>().setReferencedClass("long.Book").build(DataSpecificationLevel::Access, false);
    const boost::intrusive_ptr<DataSpecification> mapOfInt32 = DataSpecificationBuilder<65536>()
                                                                   .setKeySpecification(int32)
                                                                   .setElementSpecification(int32)
                                                                   .build(DataSpecificationLevel::Access, false);
    const boost::intrusive_ptr<DataSpecification> utf8 = DataSpecificationBuilder<16>()
                                                             .setEncoding(StringEncoding::Utf8)
                                                             .setStorage(StringStorage::Variable)
                                                             .build(DataSpecificationLevel::Access, false);
    Class book = ClassBuilder("long.Book")
                     .addAttribute("title", utf8)
                     .addAttribute("year", int16)
                     .addAttribute("pages", int32)
                     .addAttribute("ratings", listOfInt32)
                     .addAttribute("tags", setOfInt32)
                     .addAttribute("sequel", toBook)
                     .build();
    // Activation comes before the first createTransientObject(book). The short program gets both
    // the activation and the usable class from its single activateClass call.
    vela::schema_provider::SchemaProvider::transientProvider()->activateClass(book);

    Object first = createTransientObject(book);
    Object second = createTransientObject(book);
    // get yields an accessor for the attribute's string, and set on it changes the object, so
    // nothing is stored back.
    Access::get<Utf8String>(first["title"]).set("Dune");
    Access::get<Utf8String>(second["title"]).set("Dune Messiah");
    // The Variable is bound to the attribute, not a copy of it: what is set through firstYear is
    // what first["year"] reads when the line is printed.
    Variable firstYear = first["year"];
    Access::set<int>(firstYear, 2001);
    Variable firstPages = first["pages"];
    Access::set<int>(firstPages, 320);
    Variable secondYear = second["year"];
    Access::set<int>(secondYear, 2003);
    Variable secondPages = second["pages"];
    Access::set<int>(secondPages, 280);
    Access::get<Reference>(first["sequel"]).set(second, true);

    List ratings = Access::get<List>(first["ratings"]);
    for (int stars : {4, 5, 3}) ratings.append(value(stars));
    Set tags = Access::get<Set>(first["tags"]);
    // A set holds equal members once, so 7, 3, 7 leave two tags and the size printed below is 2.
    for (int tag : {7, 3, 7}) tags.add(value(tag));
    Map pagesByYear = createMap(mapOfInt32);
    for (Object each : {first, second}) {
        // The attribute has 16 bits but the map's keys are 32-bit ints, so the year is read as an
        // int and wrapped anew instead of passing each["year"] itself.
        const Variable year = value(Access::get<int>(each["year"]));
        // The branch is for a year that is already a key. 2001 and 2003 differ, so both pairs go
        // in through add.
        if (!pagesByYear.add(year, each["pages"])) {
            Variable stored = pagesByYear.getValue(year);
            stored = each["pages"];
        }
    }

    Object sequel = Access::get<Reference>(first["sequel"]).referencedObject();
    std::cout << Access::get<Utf8String>(first["title"]).get() << " (" << Access::get<int>(first["year"])
              << ") is followed by " << Access::get<Utf8String>(sequel["title"]).get() << " ("
              << Access::get<int>(sequel["year"]) << ")\n";
    // A sequence starts before its first element: next() has to succeed before current() is read,
    // and its false result ends the loop.
    Sequence ratingSequence = ratings.elements();
    while (ratingSequence.next()) std::cout << "rated " << Access::get<int>(ratingSequence.current()) << '\n';
    std::cout << tags.size() << " tags, 7 among them: " << (tags.contains(value(7)) ? "yes" : "no") << '\n';
    // Two separate sequences are advanced in step, one next() each per round, so that each year is
    // printed with its own pages. This relies on both running in the same order and on the map
    // staying unchanged meanwhile.
    Sequence years = pagesByYear.keys();
    Sequence pages = pagesByYear.elements();
    while (years.next() && pages.next())
        std::cout << Access::get<int>(years.current()) << ": " << Access::get<int>(pages.current()) << " pages\n";
    try {
        Variable year = first["year"];
        // 70000 is a valid int but lies above 32767, so the set throws instead of storing a
        // cut-down year.
        Access::set<int>(year, 70000);  // a year is 16 bits
    } catch (const vela::error::Exception& e) {
        // An error is identified by its component and its number together. The component is
        // compared by address with the single instance, and any other error is thrown on
        // unchanged, out of main.
        if (e.error()->component() != &vela::component::SupportComponent::instance() ||
            e.error()->number() != vela::error::SupportErrorNumber::OutOfRange)
            throw;
        std::cout << "refused: " << e.what() << '\n';
    }
}
