// Every verb of qvtool, one line each: QV_VERB(k<Name>Verb), defined in tools/<Name>Verb.cpp.
QV_VERB(kPakVerb)
QV_VERB(kQvgVerb)
QV_VERB(kSjisVerb)
QV_VERB(kVnsVerb)
QV_VERB(kSaveVerb)
QV_VERB(kCheckVerb)
QV_VERB(kNewVerb)
QV_VERB(kWebVerb)
