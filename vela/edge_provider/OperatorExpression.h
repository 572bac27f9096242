// The expressions of declarative edge providers.
//
// A declarative edge provider is given as an expression over the source
// object, parsed by the expression library of the database's query tools.
// This library does not read expressions: it only hands them through to the
// edge provider plug-in, counted, as the plug-in keeps them. This is the
// counted base that such an expression derives from.
#pragma once

#include "vela/platform/Export.h"
#include "vela/platform/ReferenceCounted.h"

namespace vela {
namespace expression {

class VELA_API OperatorExpression : public util::ReferenceCounted {
public:
    ~OperatorExpression() override;

protected:
    OperatorExpression();

private:
    const char* typeName() const override;
};

}  // namespace expression
}  // namespace vela
