/*
 * Supplies the counted base's protected constructor, destructor and type name; evaluating an
 * expression has no part here.
 */
#include "vela/edge_provider/OperatorExpression.h"

namespace vela {
namespace expression {

OperatorExpression::OperatorExpression() = default;

OperatorExpression::~OperatorExpression() = default;

const char* OperatorExpression::typeName() const { return "vela::expression::OperatorExpression"; }

}  // namespace expression
}  // namespace vela
