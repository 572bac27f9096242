// The typical request end to end: a class defined at run time, objects of it
// holding strings, numbers, a date and lists, written as JSON and as NQ.
#include <iostream>

#include "vela/kaData125.h"

using namespace vela::data;
using Access = details::ValueAccess;
using Spec = boost::intrusive_ptr<DataSpecification>;

namespace {

// Returns the class already activated, so that makePerson can create objects of it straight away.
Class definePerson() {
    const Spec text = DataSpecificationBuilder<16>()
                          .setEncoding(StringEncoding::Utf8)
                          .setStorage(StringStorage::Variable)
                          .build(DataSpecificationLevel::Access);
    // The list's elements use the same UTF-8 specification as the name attribute.
    const Spec tags = DataSpecificationBuilder<16384>().setElementSpecification(text).build(DataSpecificationLevel::Access);
    const Spec scores = DataSpecificationBuilder<16384>()
                            .setElementSpecification(SpecificationForBase<double>::get())
                            .build(DataSpecificationLevel::Access);
    Class person = ClassBuilder("tour.Person")
                       .addAttribute("name", text)
                       .addAttribute("age", SpecificationForBase<int>::get())
                       .addAttribute("born", SpecificationForBase<Date>::get())
                       .addAttribute("height", SpecificationForBase<double>::get())
                       .addAttribute("tags", tags)
                       .addAttribute("scores", scores)
                       .build();
    vela::schema_provider::SchemaProvider::transientProvider()->activateClass(person);
    return person;
}

// Fills a new object attribute by attribute. The names used here must match those given to
// ClassBuilder in definePerson.
Object makePerson(const Class& person, const char* name, int age, const Date& born, double height,
                  std::initializer_list<const char*> tags, std::initializer_list<double> scores) {
    Object object = createTransientObject(person);
    Access::get<Utf8String>(object.attributeValue("name")).set(name);
    Variable ageValue = object.attributeValue("age");
    // ageValue is bound to the object's attribute, so setting it changes the object; the same goes
    // for the date and the height below.
    Access::set<int>(ageValue, age);
    Variable bornValue = object.attributeValue("born");
    Access::set<Date>(bornValue, born);
    Variable heightValue = object.attributeValue("height");
    Access::set<double>(heightValue, height);
    // Nothing is stored back after the loop: the appends reach the object through this accessor.
    // With no tags the loop does not run and the list gets no elements.
    List tagList = Access::get<List>(object.attributeValue("tags"));
    for (const char* tag : tags) {
        // Each tag gets a string of its own, so an element already in the list cannot change with
        // the next set, whether or not append copies it.
        Utf8String text = createUtf8String();
        text.set(tag);
        Variable element;
        // append is handed a Variable, so the string's adaptor is put into one first.
        Access::setVariable(element, nullptr, nullptr, text.adaptor());
        tagList.append(element);
    }
    List scoreList = Access::get<List>(object.attributeValue("scores"));
    for (double score : scores) {
        Variable element;
        Access::set<double>(element, score);
        scoreList.append(element);
    }
    return object;
}

}  // namespace

int main() {
    try {
        const Class person = definePerson();
        // The double quotes inside the name have to be escaped in the JSON, while the apostrophe
        // may stand as it is.
        const Object ann = makePerson(person, "Ann \"Annie\" O'Neil", 42, Date(1983, 4, 1), 1.68, {"admin", "ops"},
                                      {9.5, 7.25});
        // The escapes are the UTF-8 bytes of two letters, C3 85 for Å and C3 B6 for ö. Each escape
        // ends where it should only because the next character, s or m, is no hex digit; a letter
        // from a to f would be read as part of it. This object also has a default Date and no
        // tags.
        const Object bo = makePerson(person, "Bo \xC3\x85str\xC3\xB6m", 7, Date(), 1.2, {}, {3.14159265});
        for (const Object& object : {ann, bo}) {
            Variable value;
            // toJSON and toNQ are called on a Variable, so the object goes into one through its
            // adaptor.
            Access::setVariable(value, nullptr, nullptr, object.adaptor());
            std::cout << "JSON:     ";
            value.toJSON(std::cout, false, false, 0, nullptr);
            std::cout << "\nNQ:       ";
            value.toNQ(std::cout, false, false, 0, nullptr);
            std::cout << "\nIndented: ";
            // The same call as the first, with both flags true and 2 in place of 0, writes the
            // indented form.
            value.toJSON(std::cout, true, true, 2, nullptr);
            std::cout << "\n\n";
        }
        Variable theClass;
        // A class takes the same route as an object: its adaptor in a Variable, then toJSON.
        Access::setVariable(theClass, nullptr, nullptr, person.adaptor());
        std::cout << "The class: ";
        theClass.toJSON(std::cout, false, false, 0, nullptr);
        std::cout << '\n';
    } catch (const vela::error::Exception& e) {
        std::cerr << "Failed: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
