#pragma once
// CStandInKinds: while it lives, the kinds' own classes are set aside for bare registrations,
// because their hooks (the kind test, the fields) would read a CStandInObject of their code as
// an object of their class.

#include "model/ObjectFactory.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

class CStandInKinds {
public:
    explicit CStandInKinds(std::initializer_list<int32_t> codes)
    {
        for (int32_t code : codes) {
            const OBJECT_CLASS_REGISTRATION* own = FindObjectClass(code);
            m_saved.push_back({code, own ? *own : OBJECT_CLASS_REGISTRATION{}, own != nullptr});
            OBJECT_CLASS_REGISTRATION bare;
            bare.typeCode = code;
            bare.className = "CStandInObject";
            RegisterObjectClass(bare);
        }
    }
    ~CStandInKinds()
    {
        for (const SAVED& saved : m_saved) {
            if (saved.registered)
                RegisterObjectClass(saved.registration);
            else
                UnregisterObjectClass(saved.code);
        }
    }
    CStandInKinds(const CStandInKinds&) = delete;
    CStandInKinds& operator=(const CStandInKinds&) = delete;

private:
    struct SAVED {
        int32_t code;
        OBJECT_CLASS_REGISTRATION registration;
        bool registered;
    };
    std::vector<SAVED> m_saved;
};
