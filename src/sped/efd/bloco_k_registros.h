/*
 * Plain value classes that hold the data of block K in memory, with no methods and no checks. They
 * form a tree: a K100 holds its lists by value, and some of the registers in those lists hold
 * further lists in the same way. A child has no field that names its parent, so the list it sits
 * in is the only link between the two. Children are defined before their parents because a
 * parent's member needs the child's list type. Quantities are binary floating point, so sums can
 * differ slightly from decimal ones: 0.1 + 0.2 is not exactly 0.3.
 */
#pragma once

// Registers of block K below K001: the period K100 with its ten lists and the
// second-level lists below them. Quantities are Double.

#include "registros.h"

#include "platform/datetime.h"

#include <QString>

namespace efd {

class TRegistroK200 {
public:
    platform::TDateTime DT_EST = 0;
    QString COD_ITEM;
    double QTD = 0;
    // The braces make this start at ordinal 0, estPropInformantePoder. The type has no member for
    // unset, so a record whose filler skips this field reads as that one.
    TIndEstoque IND_EST{};
    QString COD_PART;
};
using TRegistroK200List = TRegistroList<TRegistroK200>;

class TRegistroK215 {
public:
    QString COD_ITEM_DES;
    double QTD_DES = 0;
};
using TRegistroK215List = TRegistroList<TRegistroK215>;

class TRegistroK210 {
public:
    platform::TDateTime DT_INI_OS = 0;
    platform::TDateTime DT_FIN_OS = 0;
    QString COD_DOC_OS;
    QString COD_ITEM_ORI;
    double QTD_ORI = 0;
    TRegistroK215List RegistroK215;
};
using TRegistroK210List = TRegistroList<TRegistroK210>;

class TRegistroK220 {
public:
    platform::TDateTime DT_MOV = 0;
    QString COD_ITEM_ORI;
    QString COD_ITEM_DEST;
    // QTD and QTD_DEST are stored separately and nothing here derives one from the other, so both
    // have to be set.
    double QTD = 0;
    double QTD_DEST = 0;
};
using TRegistroK220List = TRegistroList<TRegistroK220>;

class TRegistroK235 {
public:
    platform::TDateTime DT_SAIDA = 0;
    QString COD_ITEM;
    double QTD = 0;
    QString COD_INS_SUBST;
};
using TRegistroK235List = TRegistroList<TRegistroK235>;

class TRegistroK230 {
public:
    platform::TDateTime DT_INI_OP = 0;
    platform::TDateTime DT_FIN_OP = 0;
    QString COD_DOC_OP;
    QString COD_ITEM;
    double QTD_ENC = 0;
    TRegistroK235List RegistroK235;
};
using TRegistroK230List = TRegistroList<TRegistroK230>;

class TRegistroK255 {
public:
    platform::TDateTime DT_CONS = 0;
    QString COD_ITEM;
    double QTD = 0;
    QString COD_INS_SUBST;
};
using TRegistroK255List = TRegistroList<TRegistroK255>;

// Unlike K230 this has one date and no document code, so two entries for the same item and day
// differ only in quantity and in their K255 lists.
class TRegistroK250 {
public:
    platform::TDateTime DT_PROD = 0;
    QString COD_ITEM;
    double QTD = 0;
    TRegistroK255List RegistroK255;
};
using TRegistroK250List = TRegistroList<TRegistroK250>;

class TRegistroK265 {
public:
    QString COD_ITEM;
    double QTD_CONS = 0;
    double QTD_RET = 0;
};
using TRegistroK265List = TRegistroList<TRegistroK265>;

class TRegistroK260 {
public:
    QString COD_OP_OS;
    QString COD_ITEM;
    platform::TDateTime DT_SAIDA = 0;
    double QTD_SAIDA = 0;
    platform::TDateTime DT_RET = 0;
    double QTD_RET = 0;
    TRegistroK265List RegistroK265;
};
using TRegistroK260List = TRegistroList<TRegistroK260>;

class TRegistroK275 {
public:
    QString COD_ITEM;
    double QTD_COR_POS = 0;
    double QTD_COR_NEG = 0;
    QString COD_INS_SUBST;
};
using TRegistroK275List = TRegistroList<TRegistroK275>;

class TRegistroK270 {
public:
    platform::TDateTime DT_INI_AP = 0;
    platform::TDateTime DT_FIN_AP = 0;
    QString COD_OP_OS;
    QString COD_ITEM;
    // A correction is kept in two fields instead of one signed number. Both start at zero, and the
    // class does not stop both from being filled.
    double QTD_COR_POS = 0;
    double QTD_COR_NEG = 0;
    QString ORIGEM;
    TRegistroK275List RegistroK275;
};
using TRegistroK270List = TRegistroList<TRegistroK270>;

class TRegistroK280 {
public:
    platform::TDateTime DT_EST = 0;
    QString COD_ITEM;
    double QTD_COR_POS = 0;
    double QTD_COR_NEG = 0;
    TIndEstoque IND_EST{};
    QString COD_PART;
};
using TRegistroK280List = TRegistroList<TRegistroK280>;

// An item and its quantity: K291, K292, K301 and K302.
class TRegistroKItemQtd {
public:
    QString COD_ITEM;
    double QTD = 0;
};

// A class of its own for each register, not an alias, so that the lists are different types and a
// K291 list cannot be passed where a K292 list is expected. The base has no virtual destructor, so
// do not delete one of these through a base pointer.
class TRegistroK291 : public TRegistroKItemQtd {};
using TRegistroK291List = TRegistroList<TRegistroK291>;
class TRegistroK292 : public TRegistroKItemQtd {};
using TRegistroK292List = TRegistroList<TRegistroK292>;

class TRegistroK290 {
public:
    platform::TDateTime DT_INI_OP = 0;
    platform::TDateTime DT_FIN_OP = 0;
    QString COD_DOC_OP;
    TRegistroK291List RegistroK291;
    TRegistroK292List RegistroK292;
};
using TRegistroK290List = TRegistroList<TRegistroK290>;

class TRegistroK301 : public TRegistroKItemQtd {};
using TRegistroK301List = TRegistroList<TRegistroK301>;
class TRegistroK302 : public TRegistroKItemQtd {};
using TRegistroK302List = TRegistroList<TRegistroK302>;

// As in K290, the item codes and quantities are found only in the two lists.
class TRegistroK300 {
public:
    platform::TDateTime DT_PROD = 0;
    TRegistroK301List RegistroK301;
    TRegistroK302List RegistroK302;
};
using TRegistroK300List = TRegistroList<TRegistroK300>;

class TRegistroK100 {
public:
    platform::TDateTime DT_INI = 0;
    platform::TDateTime DT_FIN = 0;
    TRegistroK200List RegistroK200;
    TRegistroK210List RegistroK210;
    TRegistroK220List RegistroK220;
    TRegistroK230List RegistroK230;
    TRegistroK250List RegistroK250;
    TRegistroK260List RegistroK260;
    TRegistroK270List RegistroK270;
    TRegistroK280List RegistroK280;
    TRegistroK290List RegistroK290;
    TRegistroK300List RegistroK300;
};
using TRegistroK100List = TRegistroList<TRegistroK100>;

} // namespace efd
