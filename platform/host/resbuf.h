#pragma once
// Result buffers: the typed, linked nodes through which arguments, results and
// interpreter calls pass between the host and a module.
#include <cstdint>

constexpr int16_t RTNONE = 5000;
constexpr int16_t RTREAL = 5001;
constexpr int16_t RTPOINT = 5002;
constexpr int16_t RTSHORT = 5003;
constexpr int16_t RTSTR = 5005;
constexpr int16_t RTENAME = 5006;
constexpr int16_t RT3DPOINT = 5009;
constexpr int16_t RTLONG = 5010;
constexpr int16_t RTVOID = 5014;
constexpr int16_t RTLB = 5016;
constexpr int16_t RTLE = 5017;
constexpr int16_t RTDOTE = 5018;
constexpr int16_t RTNIL = 5019;
constexpr int16_t RTT = 5021;

// Statuses of a handler or a host service.
constexpr int RTNORM = 5100;
constexpr int RTERROR = -5001;
constexpr int RTCAN = -5002;

struct resbuf {
    resbuf* next;
    int16_t restype;
    union {
        double rreal;
        double rpoint[3];
        int16_t rint;
        int32_t rlong;
        char16_t* rstring;   // heap copy owned by the node; freed with the chain
        int64_t rlname[2];   // entity name: [0] identifies the object, [1] its database
    } resval;
};

// Allocation of nodes. Every node passes through these two, so tests can count
// live nodes and catch a release of a node that is not live (a double release).
resbuf* acutNewRb(int16_t type);
void acutRelRb(resbuf* chain);          // frees every node of the chain and its texts
char16_t* acutNewString(const char16_t* text);  // heap copy for an RTSTR node
long resbufLiveCount();                 // nodes allocated and not yet released
long resbufBadReleaseCount();           // releases of nodes that were not live
