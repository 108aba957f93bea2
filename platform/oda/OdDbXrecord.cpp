/*
 * Reads and writes an Xrecord: a 280 cloning flag followed by a free data chain kept as typed
 * values.
 */
#include "platform/oda/OdDbXrecord.h"
#include "platform/oda/OdDxfFiler.h"

void OdDbXrecord::setFromRbChain(const OdDbTypedValues& data)
{
    assertWriteEnabled();
    m_data = data;
}

bool OdDbXrecord::dxfInTag(const OdDxfTag& tag, OdDxfIn& in)
{
    // A 280 counts as the cloning flag only once and only before any data has been read. Any later
    // 280 goes into the chain.
    if (tag.code == 280 && m_data.empty() && !m_cloningRead) {
        // the cloning flag comes before the data chain
        m_cloning = int(in.integer(tag));
        m_cloningRead = true;
        return true;
    }
    in.appendTyped(m_data, tag);
    return true;
}

void OdDbXrecord::dxfOutFields(OdDxfOut& out) const
{
    out.subclass("AcDbXrecord");
    // The flag is written every time; it stays 1 unless a value was read.
    out.integer(280, m_cloning);
    out.typed(m_data);
}
