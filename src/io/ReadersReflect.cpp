// The resource readers and the behaviour reader by their dotted names. A reader by name answers
// which elements it reads; reading itself takes a parsed XML element, which by-name callers do
// not hold, so it stays with the data loader's typed calls.

#include "io/ActorTypeReader.h"
#include "io/BackgroundReader.h"
#include "io/BehaviorReader.h"
#include "io/FontReader.h"
#include "io/SoundReader.h"
#include "io/SpriteReader.h"
#include "io/TilesetReader.h"
#include "rt/ClassInfo.h"

namespace com::vennic::io {

RT_DEFINE_BOXED(AbstractReader, "com.vennic.io.AbstractReader", rt::Object) {
    c.method("accepts", &AbstractReader::accepts);
}

RT_DEFINE_BOXED(ActorTypeReader, "com.vennic.io.ActorTypeReader", AbstractReader) {
    c.ctor<>();
}
RT_DEFINE_BOXED(BackgroundReader, "com.vennic.io.BackgroundReader", AbstractReader) {
    c.ctor<>();
}
RT_DEFINE_BOXED(FontReader, "com.vennic.io.FontReader", AbstractReader) {
    c.ctor<>();
}
RT_DEFINE_BOXED(SoundReader, "com.vennic.io.SoundReader", AbstractReader) {
    c.ctor<>();
}
RT_DEFINE_BOXED(SpriteReader, "com.vennic.io.SpriteReader", AbstractReader) {
    c.ctor<>();
}
RT_DEFINE_BOXED(TilesetReader, "com.vennic.io.TilesetReader", AbstractReader) {
    c.ctor<>();
}

RT_DEFINE_BOXED(BehaviorReader, "com.vennic.io.BehaviorReader", rt::Object) {}

}  // namespace com::vennic::io
