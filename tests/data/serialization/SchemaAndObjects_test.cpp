// Objects, classes, attributes and properties in both syntaxes: the class
// form with its attributes and their data specifications, objects as their
// attributes by name, and the identifier of referenceable objects of stores
// that are not transient.
#include <gtest/gtest.h>

#include <string>

#include <boost/intrusive_ptr.hpp>

#include "data/serialization/SerializationTestSupport.h"
#include "vela/data/CollectionSpecificationBuilder.h"
#include "vela/data/DataSpecificationBuilder.h"
#include "vela/data/StandardSpecifications.h"
#include "vela/data/accessors/List.h"
#include "vela/data/accessors/Object.h"
#include "vela/data/accessors/Reference.h"
#include "vela/data/serialization/JsonSerializer.h"
#include "vela/data/serialization/NqSerializer.h"
#include "vela/data_adaptor/Object.h"
#include "vela/data_adaptor/Reference.h"
#include "vela/data_store/DataStoreAdaptor.h"
#include "vela/data_store/Factory.h"
#include "vela/schema_provider/Attribute.h"
#include "vela/schema_provider/Class.h"
#include "vela/schema_provider/ClassBuilder.h"
#include "vela/schema_provider/Property.h"
#include "vela/schema_provider/SchemaProvider.h"

using namespace serialization_test;
using namespace vela::data;
using collection_test::holding;
using object_test::Access;
using object_test::Specification;
using vela::schema_provider::SchemaProvider;

namespace {

// The class Person of one attribute, age, activated once for the process.
const Class& activatedPerson() {
    // A function-local static, so the class is built and activated on the first call only, and
    // later calls get the same one. Activating inside the initializer keeps the two steps
    // together.
    static const Class person = [] {
        // This superclass does not show up in the expected text, whereas the named base in the
        // next test appears there as superClassName.
        Class c = ClassBuilder("Person").setSuperclass("kaObj").addAttribute("age", object_test::int32()).build();
        SchemaProvider::transientProvider()->activateClass(c);
        return c;
    }();
    return person;
}

// JSON and NQ list the same members in the same order. NQ also names its nested blocks, ATTRIBUTES
// around the list and Attribute around each entry, where JSON has a plain array of objects.
TEST(ClassText, PersonInJsonAndNq) {
    const Variable person = holding(activatedPerson());
    const std::string text = json(person);
    EXPECT_EQ(text,
              "{\"className\":\"Person\",\"status\":\"Activated\",\"isReferenceable\":true,\"attributes\":[{\"id\":1,"
              "\"name\":\"age\",\"logicalType\":\"Integer\",\"encoding\":\"Signed\",\"storage\":\"32bit\"}]}");
    // Called for the check inside it: the result is dropped, but a text that the parser refuses
    // fails the test.
    parsed(text);
    EXPECT_EQ(nq(person),
              "Class{className:'Person',status:'Activated',isReferenceable:true,attributes:ATTRIBUTES{Attribute{id:1,"
              "name:'age',logicalType:'Integer',encoding:'Signed',storage:'32bit'}}}");
    // The indented form is only required to be valid JSON here; its exact layout is not compared.
    parsed(json(person, 1));
}

// The class is built but not activated, which the status member reports. Its base is given by name
// alone, and the name is written as it stands. Having no attributes still gives an attributes
// member with an empty list, not a missing one.
TEST(ClassText, SuperclassUnlessReferenceableUnderTheRoot) {
    const Class unactivated = ClassBuilder("serializationTest.Child").setSuperclass("serializationTest.Base").build();
    EXPECT_EQ(json(holding(unactivated)),
              "{\"className\":\"serializationTest.Child\",\"status\":\"Unactivated\",\"isReferenceable\":true,"
              "\"superClassName\":\"serializationTest.Base\",\"attributes\":[]}");
    EXPECT_EQ(nq(holding(unactivated)),
              "Class{className:'serializationTest.Child',status:'Unactivated',isReferenceable:true,"
              "superClassName:'serializationTest.Base',attributes:ATTRIBUTES{}}");
}

// The attribute of the given specification, alone in a class of its own.
Attribute attributeOf(const Specification& spec) {
    // Counts the calls, so that each one builds a class of a different name:
    // serializationTest.Holder1, then serializationTest.Holder2, and so on.
    static int counter = 0;
    const std::string name = "serializationTest.Holder" + std::to_string(++counter);
    const Class c = ClassBuilder(name.c_str()).addAttribute("a", spec).build();
    // The index starts at 0 while the attribute's id starts at 1, which is why the expected texts
    // say id 1.
    return c.attribute(0);
}

// Which members follow logicalType depends on the type. A boolean has none, numbers add encoding
// and, except for the decimal, storage, and a fixed string or list adds its length or size. Lists
// and maps nest the specifications of their elements, keys and values in the same form.
TEST(SpecificationText, MembersOfEachLogicalType) {
    const Specification int32 = object_test::int32();
    const struct {
        const char* name;
        Specification spec;
        // Only the members that the specification contributes, without braces; the loop below puts
        // the id and name before them and the closing brace after.
        const char* json;
        // The same members in NQ. A nested specification has the keyword DataSpecification before
        // its block, which the JSON column does not show.
        const char* nq;
    } cases[] = {
        {"boolean", SpecificationForBase<bool>::get(), "\"logicalType\":\"Boolean\"", "logicalType:'Boolean'"},
        {"char16", SpecificationForBase<char16_t>::get(), "\"logicalType\":\"Character\",\"storage\":\"16bit\"",
         "logicalType:'Character',storage:'16bit'"},
        {"uint64", SpecificationForBase<unsigned long long>::get(),
         "\"logicalType\":\"Integer\",\"encoding\":\"Unsigned\",\"storage\":\"64bit\"",
         "logicalType:'Integer',encoding:'Unsigned',storage:'64bit'"},
        {"double", SpecificationForBase<double>::get(),
         "\"logicalType\":\"Real\",\"encoding\":\"Float\",\"storage\":\"64bit\"",
         "logicalType:'Real',encoding:'Float',storage:'64bit'"},
        {"decimal", SpecificationForBase<DotNetDecimal>::get(), "\"logicalType\":\"Real\",\"encoding\":\".NET Decimal\"",
         "logicalType:'Real',encoding:'.NET Decimal'"},
        {"utf-8", DataSpecificationBuilder<16>()
                      .setEncoding(StringEncoding::Utf8)
                      .setStorage(StringStorage::Variable)
                      .build(DataSpecificationLevel::Access),
         "\"logicalType\":\"String\",\"encoding\":\"UTF-8\"", "logicalType:'String',encoding:'UTF-8'"},
        {"fixed utf-16",
         DataSpecificationBuilder<16>()
             .setEncoding(StringEncoding::Utf16)
             .setStorage(StringStorage::Fixed)
             .setFixedLength(10)
             .build(DataSpecificationLevel::Access),
         "\"logicalType\":\"String\",\"encoding\":\"UTF-16\",\"storage\":\"Fixed\",\"fixedLength\":10",
         "logicalType:'String',encoding:'UTF-16',storage:'Fixed',fixedLength:10"},
        {"date", SpecificationForBase<Date>::get(), "\"logicalType\":\"Date\",\"encoding\":\"VELA\"",
         "logicalType:'Date',encoding:'VELA'"},
        {"date-time", SpecificationForBase<DateTime>::get(), "\"logicalType\":\"DateTime\",\"encoding\":\"VELA\"",
         "logicalType:'DateTime',encoding:'VELA'"},
        {"interval", SpecificationForBase<Interval>::get(), "\"logicalType\":\"Interval\",\"encoding\":\"VELA\"",
         "logicalType:'Interval',encoding:'VELA'"},
        {"guid", SpecificationForBase<Guid>::get(), "\"logicalType\":\"Guid\",\"encoding\":\"Binary\"",
         "logicalType:'Guid',encoding:'Binary'"},
        {"list", collection_test::listOf(int32),
         "\"logicalType\":\"List\",\"storage\":\"Variable\",\"elementSpecification\":{\"logicalType\":\"Integer\","
         "\"encoding\":\"Signed\",\"storage\":\"32bit\"}",
         "logicalType:'List',storage:'Variable',elementSpecification:DataSpecification{logicalType:'Integer',"
         "encoding:'Signed',storage:'32bit'}"},
        {"fixed list", collection_test::fixedListOf(int32, 3),
         "\"logicalType\":\"List\",\"storage\":\"Fixed\",\"fixedSize\":3,\"elementSpecification\":{\"logicalType\":"
         "\"Integer\",\"encoding\":\"Signed\",\"storage\":\"32bit\"}",
         "logicalType:'List',storage:'Fixed',fixedSize:3,elementSpecification:DataSpecification{logicalType:"
         "'Integer',encoding:'Signed',storage:'32bit'}"},
        {"map", collection_test::mapOf(SpecificationForBase<bool>::get(), SpecificationForBase<Date>::get()),
         "\"logicalType\":\"Map\",\"keySpecification\":{\"logicalType\":\"Boolean\"},\"valueSpecification\":{"
         "\"logicalType\":\"Date\",\"encoding\":\"VELA\"}",
         "logicalType:'Map',keySpecification:DataSpecification{logicalType:'Boolean'},valueSpecification:"
         "DataSpecification{logicalType:'Date',encoding:'VELA'}"},
        // JSON keeps letters and digits of the class name only; NQ writes it
        // as it stands.
        {"object", object_test::embedded("serializationTest.Part-1"),
         "\"logicalType\":\"Object\",\"className\":\"serializationTest_Part_1\"",
         "logicalType:'Object',className:'serializationTest.Part-1'"},
    };
    for (const auto& c : cases) {
        Attribute attribute = attributeOf(c.spec);
        const std::string jsonText = json(holding(attribute));
        // For the boolean row the pieces join to {"id":1,"name":"a","logicalType":"Boolean"}. A
        // new row therefore must not start with a comma or end with a brace.
        EXPECT_EQ(jsonText, std::string("{\"id\":1,\"name\":\"a\",") + c.json + "}") << c.name;
        // Catches a row whose expected text is itself malformed, which the comparison of the two
        // texts would let through if the serializer made the same mistake.
        parsed(jsonText);
        EXPECT_EQ(nq(holding(attribute)), std::string("Attribute{id:1,name:'a',") + c.nq + "}") << c.name;
    }
}

// The identifier's specification is not spelled out: JSON is checked member by member and NQ by
// its beginning only, so the test does not depend on how identifiers are described.
TEST(SpecificationText, ReferenceNamesItsClassAndIdentifier) {
    Attribute attribute = attributeOf(object_test::referenceTo("serializationTest.Target"));
    const std::string text = json(holding(attribute));
    const nlohmann::json members = parsed(text);
    EXPECT_EQ(members["logicalType"], "Reference");
    EXPECT_EQ(members["referencedClass"], "serializationTest.Target");
    // Just the kind of the member is checked; the text is printed on failure to show what was
    // there instead.
    EXPECT_TRUE(members["identifierSpecification"].is_object()) << text;
    // Searching backwards from position 0 can match only at the start, so the result is 0 if the
    // text begins with this prefix and npos otherwise.
    EXPECT_EQ(nq(holding(attribute)).rfind("Attribute{id:1,name:'a',logicalType:'Reference',"
                                           "referencedClass:'serializationTest.Target',",
                                           0),
              0u);
}

TEST(PropertyText, PropertyWithItsSpecification) {
    // The id 7 and the name come from the test's own property class, so the expected text can name
    // them without any class being defined.
    boost::intrusive_ptr<NamedProperty> property(new NamedProperty("colour", 7, SpecificationForBase<int>::get()));
    Variable v;
    // The variable is given the bare pointer of the property. Since property is declared before v,
    // it is destroyed after it and outlives the variable.
    Access::setVariable(v, nullptr, nullptr, property.get());
    const std::string text = json(v, 0);
    EXPECT_EQ(text,
              "{\"id\":7,\"name\":\"colour\",\"specification\":{\"logicalType\":\"Integer\",\"encoding\":\"Signed\","
              "\"storage\":\"32bit\"}}");
    parsed(text);
    // The specification is a nested block with its own keyword here, while JSON writes it as an
    // unnamed object.
    EXPECT_EQ(nq(v), "Property{id:7,name:'colour',specification:DataSpecification{logicalType:'Integer',"
                     "encoding:'Signed',storage:'32bit'}}");
    // Nesting adds one tab for each depth: the property's members have one and those of its
    // specification two.
    EXPECT_EQ(nq(v, 1),
              "Property\n{\n\tid:7,\n\tname:'colour',\n\tspecification:DataSpecification\n\t{\n\t\tlogicalType:"
              "'Integer',\n\t\tencoding:'Signed',\n\t\tstorage:'32bit'\n\t}\n}");
}

// ---- Objects ---------------------------------------------------------------

struct Scores {
    // Kept beside the object because the class name is made unique at run time, and the NQ texts
    // start with that name.
    Class theClass;
    Object object;
};

// Builds an object with a number, a list and a real, so that one text covers scalar members and a
// nested block. Each call activates a class under a fresh name, so tests can call it
// independently.
Scores scoresObject() {
    const Specification int32 = object_test::int32();
    const Class c = object_test::activateClass(object_test::uniqueName("Scores"),
                                               {{"age", int32}, {"scores", collection_test::listOf(int32)},
                                                {"weight", object_test::float64()}});
    Object o = createTransientObject(c);
    object_test::write(o.attributeValue("age"), 42);
    // The list is taken from the attribute and appended to in place. Nothing is written back
    // afterwards, yet the tests expect 7 and 9 in the object's text.
    List scores = Access::get<List>(o.attributeValue("scores"));
    scores.append(collection_test::integer(7));
    scores.append(collection_test::integer(9));
    object_test::write(o.attributeValue("weight"), 71.3);
    return {c, o};
}

TEST(ObjectText, AttributesByNameInOrder) {
    const Scores s = scoresObject();
    const Variable v = holding(s.object);
    const std::string text = json(v);
    EXPECT_EQ(text, "{\"age\":42,\"scores\":[7,9],\"weight\":71.3}");
    // Comparing parsed values ignores the order of the members. The comparison of the text above
    // is the one that fixes the order age, scores, weight.
    EXPECT_EQ(parsed(text), nlohmann::json({{"age", 42}, {"scores", {7, 9}}, {"weight", 71.3}}));
    // The JSON object layout has a line holding only the indentation after the opening brace and
    // an empty line before the closing one. The array inside has neither, so the two kinds of
    // block must not be given the same layout.
    EXPECT_EQ(json(v, 1), "{\n\t\n\t\"age\":42,\n\t\"scores\":[\n\t\t7,\n\t\t9\n\t],\n\t\"weight\":71.3\n\n}");
    // With spaces of width 4 the layout differs but the value must not, so only the parsed forms
    // are compared.
    EXPECT_EQ(parsed(json(v, 3, 4)), parsed(text));

    // Read from the class because the name is not known before the test runs.
    const std::string name = s.theClass.name();
    EXPECT_EQ(nq(v), "@" + name + "{age:42,scores:LIST{7,9},weight:71.3}");
    // Unlike the JSON layout, the NQ block has no blank line inside its braces.
    EXPECT_EQ(nq(v, 1), "@" + name + "\n{\n\tage:42,\n\tscores:LIST\n\t{\n\t\t7,\n\t\t9\n\t},\n\tweight:71.3\n}");
    // With flag word 3 the level is the number of spaces for each depth. At 1, age is indented by
    // one space and the list's 7 by two.
    EXPECT_EQ(nq(v, 3, 1), "@" + name + "\n{\n age:42,\n scores:LIST\n {\n  7,\n  9\n },\n weight:71.3\n}");
}

// Cancelling drops the members but not the frame. The NQ text still names the class before its
// empty braces, and the JSON text is still a complete object.
TEST(ObjectText, CancelledObjectIsClosed) {
    const Scores s = scoresObject();
    SerializationController cancelled;
    cancelled.cancel();
    EXPECT_EQ(json(holding(s.object), 0, 0, &cancelled), "{}");
    // Uses the same controller as the JSON call, which relies on it still being cancelled after
    // that call.
    EXPECT_EQ(nq(holding(s.object), 0, 0, &cancelled), "@" + std::string(s.theClass.name()) + "{}");
}

// One attribute holds its object inside the owner and the other only points at an object
// elsewhere. The embedded one is written out in full, the reference as a single value.
TEST(ObjectText, EmbeddedObjectAndReferences) {
    const std::string partName = object_test::uniqueName("Part");
    // Activated before the class below, whose embedded and reference attributes both name it.
    const Class part = object_test::activateClass(partName, {{"n", object_test::int16()}});
    const Class whole = object_test::activateClass(
        object_test::uniqueName("Whole"), {{"part", object_test::embedded(partName)},
                                           {"link", object_test::referenceTo(partName)}});
    Object o = createTransientObject(whole);
    Object target = createTransientObject(part);
    // The embedded object is obtained from its owner, not created separately, so the write below
    // sets the n that appears inside part.
    Object embedded = Access::get<Object>(o["part"]);
    // The cast matches the attribute's 16-bit type; a plain 3 would be an int.
    object_test::write(embedded.attributeValue("n"), static_cast<short>(3));
    Reference link = Access::get<Reference>(o.attributeValue("link"));

    // A reference that designates nothing is null.
    EXPECT_EQ(json(holding(o)), "{\"part\":{\"n\":3},\"link\":null}");
    // In NQ the embedded object carries its own class name after an at sign. In JSON it is an
    // object like any other and its class is not shown.
    EXPECT_EQ(nq(holding(o)), "@" + std::string(whole.name()) + "{part:@" + partName + "{n:3},link:null}");

    // A transient object has no identifier member; a reference is its
    // store's text for it.
    link.set(target, true);
    // The identifier is known only at run time, so the expected text is made by asking the
    // transient store for it, with the reference's own adaptor.
    std::ostringstream identifier;
    vela::data_store::DataStoreAdaptor::transientDataStore()->identifierToString(link.adaptor(), identifier);
    const std::string text = json(holding(o));
    EXPECT_EQ(text, "{\"part\":{\"n\":3},\"link\":\"" + identifier.str() + "\"}");
    // Reading the member back shows that the identifier is a JSON string and that quoting has not
    // altered it.
    EXPECT_EQ(parsed(text)["link"], identifier.str());
    EXPECT_EQ(nq(holding(o)),
              "@" + std::string(whole.name()) + "{part:@" + partName + "{n:3},link:'" + identifier.str() + "'}");
}

TEST(ObjectText, PersistentReferenceableObjectsCarryTheirIdentifier) {
    SchemaProvider* persistent = SchemaProvider::lookupProvider("Persistent");
    // Ends the test here if there is no such provider, because the pointer is dereferenced further
    // down.
    ASSERT_NE(persistent, nullptr);
    // The class is only defined here and then activated through the persistent provider. The
    // transient tests use activateClass instead, and their objects show no identifier.
    Class stored = object_test::defineClass(object_test::uniqueName("Stored"), {{"age", object_test::int32()}});
    persistent->activateClass(stored);
    Object object = createPersistentObject(stored);
    object_test::write(object.attributeValue("age"), 5);
    std::ostringstream identifier;
    // Asks the store the object belongs to, so the test does not assume which store that is.
    object.adaptor()->dataStoreAdaptor()->identifierToString(object.adaptor(), identifier);
    // An empty identifier would make the comparisons below agree on an empty member and show
    // nothing.
    ASSERT_FALSE(identifier.str().empty());

    const std::string text = json(holding(object));
    // The identifier comes first, ahead of the attributes, under a name set apart by its
    // underscores.
    EXPECT_EQ(text, "{\"__identifier__\":\"" + identifier.str() + "\",\"age\":5}");
    EXPECT_EQ(parsed(text)["__identifier__"], identifier.str());
    // NQ writes the identifier as a text in apostrophes, in the same first position.
    EXPECT_EQ(nq(holding(object)),
              "@" + std::string(stored.name()) + "{__identifier__:'" + identifier.str() + "',age:5}");
}

}  // namespace
