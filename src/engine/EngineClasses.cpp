/*
 * Hands the types of the engine, its display and event kit, its models, readers and runtime to
 * rt::registerClasses in themed batches. The physics library registers its own types first through
 * physics2d::registerClasses. The colour and shader types are added last by two helpers that only
 * this file can call. Nothing here reads or returns engine state; the only effect is whatever each
 * registration call records. A second call repeats every registration, in the same order.
 */
#include "engine/EngineClasses.h"

#include "behavior/ActorScript.h"
#include "behavior/Attribute.h"
#include "behavior/Behavior.h"
#include "behavior/BehaviorInstance.h"
#include "behavior/BehaviorManager.h"
#include "behavior/SceneScript.h"
#include "behavior/Script.h"
#include "behavior/TimedTask.h"
#include "engine/Data.h"
#include "engine/DefaultAssetLibrary.h"
#include "engine/DocumentClass.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/JoystickButton.h"
#include "engine/Key.h"
#include "engine/Universal.h"
#include "event/EventMaster.h"
#include "event/NativeListener.h"
#include "event/VennicEvent.h"
#include "graphics/AbstractAnimation.h"
#include "graphics/BitmapAnimation.h"
#include "graphics/BitmapFont.h"
#include "graphics/BitmapWrapper.h"
#include "graphics/BlendModes.h"
#include "graphics/G.h"
#include "graphics/SheetAnimation.h"
#include "graphics/fonts/BitmapFont.h"
#include "graphics/fonts/DefaultFontGenerator.h"
#include "graphics/fonts/FontSymbol.h"
#include "graphics/fonts/Label.h"
#include "graphics/fonts/TextAlign.h"
#include "graphics/shaders/BasicShader.h"
#include "graphics/shaders/BloomShader.h"
#include "graphics/shaders/BlurShader.h"
#include "graphics/shaders/CSBShader.h"
#include "graphics/shaders/ExternalShader.h"
#include "graphics/shaders/GrainShader.h"
#include "graphics/shaders/GrayscaleShader.h"
#include "graphics/shaders/HueShader.h"
#include "graphics/shaders/InlineShader.h"
#include "graphics/shaders/InvertShader.h"
#include "graphics/shaders/PostProcess.h"
#include "graphics/shaders/ScanlineShader.h"
#include "graphics/shaders/SepiaShader.h"
#include "graphics/shaders/Shader.h"
#include "graphics/shaders/SharpenShader.h"
#include "graphics/shaders/TintShader.h"
#include "graphics/transitions/BlindsTransition.h"
#include "graphics/transitions/BubblesTransition.h"
#include "graphics/transitions/CircleTransition.h"
#include "graphics/transitions/CrossfadeTransition.h"
#include "graphics/transitions/FadeInTransition.h"
#include "graphics/transitions/FadeOutTransition.h"
#include "graphics/transitions/PixelizeTransition.h"
#include "graphics/transitions/RectangleTransition.h"
#include "graphics/transitions/SlideTransition.h"
#include "graphics/transitions/Transition.h"
#include "io/ActorTypeReader.h"
#include "io/BackgroundReader.h"
#include "io/BehaviorReader.h"
#include "io/FontReader.h"
#include "io/SoundReader.h"
#include "io/SpriteReader.h"
#include "io/TilesetReader.h"
#include "kit/app/LoaderInfo.h"
#include "kit/assets/AssetLibrary.h"
#include "kit/assets/ByteArray.h"
#include "kit/assets/Font.h"
#include "kit/assets/ManifestLibrary.h"
#include "kit/display/Bitmap.h"
#include "kit/display/BitmapData.h"
#include "kit/display/BitmapFilter.h"
#include "kit/display/DisplayObject.h"
#include "kit/display/DisplayObjectContainer.h"
#include "kit/display/Graphics.h"
#include "kit/display/OpenGLView.h"
#include "kit/display/Shape.h"
#include "kit/display/Sprite.h"
#include "kit/display/Stage.h"
#include "kit/display/Tilesheet.h"
#include "kit/display/Transform.h"
#include "kit/events/Event.h"
#include "kit/events/EventDispatcher.h"
#include "kit/events/JoystickEvent.h"
#include "kit/events/KeyboardEvent.h"
#include "kit/events/MouseEvent.h"
#include "kit/events/TouchEvent.h"
#include "kit/geom/ColorTransform.h"
#include "kit/geom/Matrix.h"
#include "kit/geom/Point.h"
#include "kit/geom/Rectangle.h"
#include "kit/gesture/RoxGestureAgent.h"
#include "kit/gesture/RoxGestureEvent.h"
#include "kit/net/IOErrorEvent.h"
#include "kit/net/Loader.h"
#include "kit/net/URLLoader.h"
#include "kit/net/URLRequest.h"
#include "kit/net/URLVariables.h"
#include "kit/sound/Sound.h"
#include "kit/sound/SoundChannel.h"
#include "kit/sound/SoundTransform.h"
#include "kit/store/SharedObject.h"
#include "kit/thread/SyncQueue.h"
#include "kit/thread/Thread.h"
#include "kit/thread/Timer.h"
#include "kit/tween/Easing.h"
#include "kit/tween/Tween.h"
#include "models/Actor.h"
#include "models/Atlas.h"
#include "models/Background.h"
#include "models/CollisionGroupDef.h"
#include "models/Font.h"
#include "models/GameModel.h"
#include "models/GroupDef.h"
#include "models/Joystick.h"
#include "models/Region.h"
#include "models/Resource.h"
#include "models/Scene.h"
#include "models/Sound.h"
#include "models/SoundChannel.h"
#include "models/Terrain.h"
#include "models/actor/ActorType.h"
#include "models/actor/AngleHolder.h"
#include "models/actor/Animation.h"
#include "models/actor/Collision.h"
#include "models/actor/CollisionPoint.h"
#include "models/actor/Group.h"
#include "models/actor/Sprite.h"
#include "models/background/ColorBackground.h"
#include "models/background/GradientBackground.h"
#include "models/background/ImageBackground.h"
#include "models/background/ScrollingBackground.h"
#include "models/collision/CollisionInfo.h"
#include "models/collision/Grid.h"
#include "models/collision/Hitbox.h"
#include "models/collision/Mask.h"
#include "models/collision/Masklist.h"
#include "models/collision/Pixelmask.h"
#include "models/scene/ActorInstance.h"
#include "models/scene/Autotile.h"
#include "models/scene/AutotileFormat.h"
#include "models/scene/Corners.h"
#include "models/scene/DeferredActor.h"
#include "models/scene/Layer.h"
#include "models/scene/RegionDef.h"
#include "models/scene/ScrollingBitmap.h"
#include "models/scene/TerrainDef.h"
#include "models/scene/Tile.h"
#include "models/scene/TileLayer.h"
#include "models/scene/Tileset.h"
#include "models/scene/Wireframe.h"
#include "models/scene/layers/BackgroundLayer.h"
#include "models/scene/layers/RegularLayer.h"
#include "physics2d/P2Classes.h"
#include "rt/Runtime.h"
#include "utils/ARGB.h"
#include "utils/ColorDeficiencyTypes.h"
#include "utils/ColorMatrix.h"
#include "utils/Mathematics.h"
#include "utils/PolyDecompBayazit.h"
#include "utils/RGB.h"
#include "utils/Utils.h"

namespace com::vennic {

namespace {
// The colour values, the colour matrix and the image loader.
void registerColourClasses() {
    // The colour values, the colour-blindness types and the loader share one batch. Types listed
    // here must not be listed again in registerEngineClasses, or the registry sees them twice.
    rt::registerClasses<utils::RGB, utils::ARGB, utils::ColorMatrix, utils::ColorDeficiencyTypes,
                        kit::Loader>();
}

// The screen effects, their passes and programs.
void registerShaderClasses() {
    using namespace com::vennic::graphics::shaders;
    // The shader base, the post-process pass and UniformRecord open the shader list, followed by
    // the first half of the concrete shaders.
    rt::registerClasses<Shader, PostProcess, UniformRecord, BasicShader, TintShader, SharpenShader,
                        SepiaShader, ScanlineShader, InvertShader, InlineShader, HueShader>();
    // The rest of the concrete shaders. A new shader type can go in either batch, since the two
    // calls run back to back.
    rt::registerClasses<GrayscaleShader, GrainShader, ExternalShader, CSBShader, BlurShader,
                        BloomShader>();
}

}  // namespace

// Registration runs in a fixed order: the physics types, then the engine's own batches from top to
// bottom, then the colour and shader batches. Any type that must be known before another should
// sit in an earlier call.
void registerEngineClasses() {
    // The physics library registers its own types itself. Adding a physics type here as well would
    // register it twice.
    physics2d::registerClasses();
    // The engine's core singletons and helpers, the script base, timed tasks, the event master and
    // the drawing helper G. The batch also carries the transition base with its fade-in.
    rt::registerClasses<Universal, DocumentClass, Engine, Input, JoystickButton, Key, utils::Utils,
                        utils::Mathematics, behavior::BehaviorManager, behavior::Script,
                        behavior::TimedTask, event::EventMaster, graphics::G,
                        graphics::transitions::Transition,
                        graphics::transitions::FadeInTransition>();
    // The remaining screen transitions, so that every transition type shown here is registered
    // before the fonts.
    rt::registerClasses<
        graphics::transitions::FadeOutTransition, graphics::transitions::CrossfadeTransition,
        graphics::transitions::SlideTransition, graphics::transitions::RectangleTransition,
        graphics::transitions::CircleTransition, graphics::transitions::BubblesTransition,
        graphics::transitions::BlindsTransition, graphics::transitions::PixelizeTransition>();
    // graphics::fonts::BitmapFont here and graphics::BitmapFont in the next batch are distinct
    // types from different namespaces, and both are registered. Keep their namespaces exact when
    // editing these lists.
    rt::registerClasses<graphics::fonts::BitmapFont, graphics::fonts::FontSymbol,
                        graphics::SheetAnimation, graphics::BitmapAnimation,
                        graphics::AbstractAnimation>();
    // The blend modes, the bitmap wrapper, the second bitmap font type, the default font
    // generator, text labels and text alignment.
    rt::registerClasses<graphics::BlendModes, graphics::BitmapWrapper, graphics::BitmapFont,
                        graphics::fonts::DefaultFontGenerator, graphics::fonts::Label,
                        graphics::fonts::TextAlign>();
    // The objects placed in a running scene: actors, regions, terrain, sound channels and the
    // angle holder.
    rt::registerClasses<models::Actor, models::Region, models::Terrain, models::SoundChannel,
                        models::actor::AngleHolder>();
    // The game's data store, the default asset library, and the behavior definitions with their
    // attributes and instances.
    rt::registerClasses<Data, DefaultAssetLibrary, behavior::Attribute, behavior::Behavior,
                        behavior::BehaviorInstance>();
    // The scene and actor script bases, together with the engine's event types and native
    // listeners.
    rt::registerClasses<behavior::SceneScript, behavior::ActorScript, event::VennicEvent,
                        event::NativeListener>();
    // Every model type read from game data, from resources, sprites and animations through the
    // collision shapes to scene layers, tiles and placements, is registered in this one batch.
    rt::registerClasses<
        models::Atlas, models::CollisionGroupDef, models::Font, models::GameModel, models::GroupDef,
        models::Joystick, models::Resource, models::Scene, models::Sound, models::actor::ActorType,
        models::actor::Animation, models::actor::Group, models::actor::Sprite, models::Background,
        models::background::ColorBackground, models::background::GradientBackground,
        models::background::ImageBackground, models::background::ScrollingBackground,
        models::collision::Grid, models::collision::Masklist, models::collision::Pixelmask,
        models::collision::CollisionInfo, models::actor::Collision, models::actor::CollisionPoint,
        models::collision::Hitbox, models::collision::Mask, models::scene::ActorInstance,
        models::scene::Autotile, models::scene::AutotileFormat, models::scene::Corners,
        models::scene::DeferredActor, models::scene::Layer, models::scene::RegionDef,
        models::scene::ScrollingBitmap, models::scene::TerrainDef, models::scene::Tile,
        models::scene::TileLayer, models::scene::Tileset, models::scene::Wireframe,
        models::scene::layers::BackgroundLayer, models::scene::layers::RegularLayer>();
    // The runtime's own list and function types go in a batch of their own.
    rt::registerClasses<rt::List, rt::Function>();
    // The data readers, starting from their common base, plus the polygon decomposition utility.
    rt::registerClasses<io::AbstractReader, io::ActorTypeReader, io::BackgroundReader,
                        io::BehaviorReader, io::FontReader, io::SoundReader, io::SpriteReader,
                        io::TilesetReader, utils::PolyDecompBayazit>();
    // The platform kit: display objects, bitmaps and filters, events, geometry, networking, sound,
    // stored objects, threads, timers and tweening, in one batch.
    rt::registerClasses<
        kit::LoaderInfo, kit::AssetLibrary, kit::ByteArray, kit::Font, kit::ManifestLibrary,
        kit::Bitmap, kit::BitmapData, kit::BitmapFilter, kit::ColorMatrixFilter, kit::DisplayObject,
        kit::DisplayObjectContainer, kit::Graphics, kit::OpenGLView, kit::Shape, kit::Sprite,
        kit::MovieClip, kit::Stage, kit::Tilesheet, kit::Transform, kit::Event,
        kit::EventDispatcher, kit::JoystickEvent, kit::KeyboardEvent, kit::MouseEvent,
        kit::TouchEvent, kit::ColorTransform, kit::Matrix, kit::Point, kit::Rectangle,
        kit::RoxGestureAgent, kit::RoxGestureEvent, kit::IOErrorEvent, kit::URLLoader,
        kit::URLRequest, kit::URLVariables, kit::Sound, kit::SoundChannel, kit::SoundTransform,
        kit::SharedObject, kit::SyncQueue, kit::Thread, kit::Timer, kit::Easing, kit::Tween>();
    // Runs after every engine batch, so the colour types come later than the kit types registered
    // just above.
    registerColourClasses();
    // The shader types come last of all.
    registerShaderClasses();
}

}  // namespace com::vennic
