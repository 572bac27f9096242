// The whole public interface of the data layer, in one include.
//
// Headers that only the library's own sources use (the value-access
// internals, the registries' insides, the caches, the test seams) are left
// out on purpose.
//
// Threads: the library starts none and may be called from many. What is
// shared across the process is locked and safe to use from any thread at
// once: the store and schema provider registries, the transient schema
// provider, lazy class lookups and the object specifications of classes,
// the collection registry, the registries of event listeners (listeners
// are called on the thread that raised the event), the loading of the
// plug-ins, the text of each data specification, the reference counts of
// adaptors and specifications, and the cancellation of a serialization.
// Everything else belongs to one thread at a time: a handle or a Variable,
// the contents of an object, string or collection (in the transient store
// too), and the archive settings of vela/data/serialization/ArchiveSettings.h,
// which make archives one at a time per process.
#pragma once

// The support layer: counting, errors and their reporter, components, the
// host date and time types, identifiers, the plug-in loader, decimals.
#include "vela/platform/Component.h"
#include "vela/platform/DateTimeRecords.h"
#include "vela/platform/Decimal96.h"
#include "vela/platform/DynamicLibrary.h"
#include "vela/platform/Error.h"
#include "vela/platform/Export.h"
#include "vela/platform/HostDate.h"
#include "vela/platform/HostDateTime.h"
#include "vela/platform/HostDateTimeKind.h"
#include "vela/platform/HostDateTimeOffset.h"
#include "vela/platform/HostException.h"
#include "vela/platform/HostInterval.h"
#include "vela/platform/HostTime.h"
#include "vela/platform/HostTimeZone.h"
#include "vela/platform/KaId.h"
#include "vela/platform/ProcessInit.h"
#include "vela/platform/ReferenceCounted.h"
#include "vela/platform/StackTrace.h"
#include "vela/platform/SupportComponent.h"

// Errors, logical types, primitive values.
#include "vela/data/DataComponent.h"
#include "vela/data/DataError.h"
#include "vela/data/Date.h"
#include "vela/data/DateTime.h"
#include "vela/data/DateTimeKind.h"
#include "vela/data/DateTimeOffset.h"
#include "vela/data/DateTimeText.h"
#include "vela/data/DotNetDecimal.h"
#include "vela/data/Guid.h"
#include "vela/data/Interval.h"
#include "vela/data/LogicalType.h"
#include "vela/data/Primitive.h"
#include "vela/data/Time.h"

// Data specifications.
#include "vela/data/CollectionSpecification.h"
#include "vela/data/CollectionSpecificationBuilder.h"
#include "vela/data/CollectionSpecificationRegistry.h"
#include "vela/data/DataSpecification.h"
#include "vela/data/DataSpecificationBuilder.h"
#include "vela/data/DataSpecificationFacets.h"
#include "vela/data/DataSpecificationVisitor.h"
#include "vela/data/DataSpecificationShortForms.h"
#include "vela/data/StandardSpecifications.h"

// Values.
#include "vela/data/DataVisitor.h"
#include "vela/data/DecimalFor.h"
#include "vela/data/NumericComparator.h"
#include "vela/data/ValueAccess.h"
#include "vela/data/Values.h"
#include "vela/data/Variable.h"

// Handles.
#include "vela/data/accessors/Accessor.h"
#include "vela/data/accessors/Collection.h"
#include "vela/data/accessors/Edge.h"
#include "vela/data/accessors/List.h"
#include "vela/data/accessors/Map.h"
#include "vela/data/accessors/Object.h"
#include "vela/data/accessors/Reference.h"
#include "vela/data/accessors/Sequence.h"
#include "vela/data/accessors/Set.h"
#include "vela/data/accessors/Walk.h"

// Strings.
#include "vela/data/strings/ByteString.h"
#include "vela/data/strings/String.h"
#include "vela/data/strings/StringConversion.h"
#include "vela/data/strings/Utf16String.h"
#include "vela/data/strings/Utf32String.h"
#include "vela/data/strings/Utf8String.h"

// Values written as JSON and as NQ literals.
#include "vela/data/serialization/Encoder.h"
#include "vela/data/serialization/FormattingOptions.h"
#include "vela/data/serialization/JsonEncoder.h"
#include "vela/data/serialization/JsonReader.h"
#include "vela/data/serialization/JsonSerializer.h"
#include "vela/data/serialization/NqEncoder.h"
#include "vela/data/serialization/NqSerializer.h"
#include "vela/data/serialization/SerializationController.h"

// Text archives of values and specification records.
#include "vela/data/serialization/ArchiveBasicValue.h"
#include "vela/data/serialization/ArchiveSettings.h"
#include "vela/data/serialization/SerializeVariable.h"
#include "vela/data/serialization/DataSpecificationRecord.h"

// Object events.
#include "vela/data/events/ObjectEventBroadcaster.h"
#include "vela/data/events/ObjectEventListener.h"
#include "vela/data/events/ObjectEvents.h"

// Adaptor interfaces, for stores and providers.
#include "vela/data_adaptor/Adaptor.h"
#include "vela/data_adaptor/Attribute.h"
#include "vela/data_adaptor/ByteString.h"
#include "vela/data_adaptor/Class.h"
#include "vela/data_adaptor/Collection.h"
#include "vela/data_adaptor/Edge.h"
#include "vela/data_adaptor/List.h"
#include "vela/data_adaptor/ListSequence.h"
#include "vela/data_adaptor/Map.h"
#include "vela/data_adaptor/Object.h"
#include "vela/data_adaptor/ObjectSequence.h"
#include "vela/data_adaptor/Property.h"
#include "vela/data_adaptor/Reference.h"
#include "vela/data_adaptor/Sequence.h"
#include "vela/data_adaptor/Set.h"
#include "vela/data_adaptor/String.h"
#include "vela/data_adaptor/StringSequence.h"
#include "vela/data_adaptor/Utf16String.h"
#include "vela/data_adaptor/Utf32String.h"
#include "vela/data_adaptor/Utf8String.h"
#include "vela/data_adaptor/Walk.h"

// Data stores and the factory functions.
#include "vela/data_store/CollectionFactory.h"
#include "vela/data_store/ChangeGroup.h"
#include "vela/data_store/DataStoreAdaptor.h"
#include "vela/data_store/EdgeFactory.h"
#include "vela/data_store/Factory.h"
#include "vela/data_store/FactoryAdaptors.h"
#include "vela/data_store/PlacementConditions.h"
#include "vela/data_store/StringFactory.h"
#include "vela/data_store/transient/AttributeValue.h"
#include "vela/data_store/transient/EdgeSequence.h"
#include "vela/data_store/transient/TransientDataStore.h"
#include "vela/data_store/transient/TransientEdge.h"
#include "vela/data_store/transient/TransientObject.h"
#include "vela/data_store/transient/TransientReference.h"
#include "vela/data_store/transient/TransientString.h"
#include "vela/data_store/transient/TransientWalk.h"

// Edge providers.
#include "vela/edge_provider/EdgeCollector.h"
#include "vela/edge_provider/EdgeProvider.h"
#include "vela/edge_provider/EdgeProviderManagerBase.h"
#include "vela/edge_provider/EdgeProviders.h"
#include "vela/edge_provider/OperatorExpression.h"

// Schema: classes, attributes, properties, providers and lookup.
#include "vela/schema_provider/ActivateClass.h"
#include "vela/schema_provider/Attribute.h"
#include "vela/schema_provider/AttributeSequence.h"
#include "vela/schema_provider/Class.h"
#include "vela/schema_provider/ClassBuilder.h"
#include "vela/schema_provider/ClassStatus.h"
#include "vela/schema_provider/LookupClass.h"
#include "vela/schema_provider/Property.h"
#include "vela/schema_provider/SchemaProvider.h"
#include "vela/schema_provider/transient/TransientAttribute.h"
#include "vela/schema_provider/transient/TransientClass.h"
#include "vela/schema_provider/transient/TransientProperty.h"
#include "vela/schema_provider/transient/TransientSchemaProvider.h"
