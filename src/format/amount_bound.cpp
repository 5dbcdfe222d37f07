#include "amount_bound.h"

QString AmountBound::tooLargeText(const QString& label) {
    // No-break spaces: the figure never wraps across lines.
    return QStringLiteral("%1 trop grand (au plus 999\u00a0999\u00a0999\u00a0999\u00a0999)").arg(label);
}
