// Test only (e2e/run-gnome): a small D-Bus interface on the session bus
// that moves the pointer as a mouse does, through a virtual pointer device,
// so that the compositor applies its own rules to each motion (it holds a
// motion that would leave every monitor); places it with a warp; and says
// where it is; the monitors as the shell has them, "X,Y,W,H" each; whether
// the Activities overview shows; and a sweep for MILLISECONDS: a motion
// along the row each millisecond, 100 of DX, then 100 of -DX, and so on,
// and how many it has made. It runs on the shells the lanes run.
import Clutter from 'gi://Clutter';
import Gio from 'gi://Gio';
import GLib from 'gi://GLib';
import {Extension} from 'resource:///org/gnome/shell/extensions/extension.js';
import * as Main from 'resource:///org/gnome/shell/ui/main.js';

const NAME = 'io.github.murvatel.TestDriver';
const PATH = '/io/github/murvatel/TestDriver';
const INTERFACE = `<node>
  <interface name="${NAME}">
    <method name="MoveRelative">
      <arg type="d" name="dx" direction="in"/>
      <arg type="d" name="dy" direction="in"/>
    </method>
    <method name="WarpAbsolute">
      <arg type="i" name="x" direction="in"/>
      <arg type="i" name="y" direction="in"/>
    </method>
    <method name="Monitors">
      <arg type="s" name="monitors" direction="out"/>
    </method>
    <method name="Sweep">
      <arg type="d" name="dx" direction="in"/>
      <arg type="u" name="milliseconds" direction="in"/>
    </method>
    <method name="Swept">
      <arg type="u" name="motions" direction="out"/>
    </method>
    <method name="OverviewVisible">
      <arg type="b" name="visible" direction="out"/>
    </method>
    <method name="Pointer">
      <arg type="i" name="x" direction="out"/>
      <arg type="i" name="y" direction="out"/>
    </method>
  </interface>
</node>`;

export default class TestDriver extends Extension {
    enable() {
        // The stage's context holds the backend from Mutter 47 on; 51 dropped
        // Clutter.get_default_backend().
        this._seat = global.stage.context.get_backend().get_default_seat();
        this._device = this._seat.create_virtual_device(Clutter.InputDeviceType.POINTER_DEVICE);
        this._object = Gio.DBusExportedObject.wrapJSObject(INTERFACE, this);
        this._object.export(Gio.DBus.session, PATH);
        this._nameId = Gio.bus_own_name_on_connection(Gio.DBus.session, NAME,
            Gio.BusNameOwnerFlags.NONE, null, null);
    }

    disable() {
        if (this._sweepId)
            GLib.source_remove(this._sweepId);
        this._sweepId = 0;
        Gio.bus_unown_name(this._nameId);
        this._object.unexport();
        this._object = null;
        this._device = null;
        this._seat = null;
    }

    MoveRelative(dx, dy) {
        this._device.notify_relative_motion(GLib.get_monotonic_time(), dx, dy);
    }

    WarpAbsolute(x, y) {
        this._seat.warp_pointer(x, y);
    }

    Monitors() {
        return Main.layoutManager.monitors.map(m => `${m.x},${m.y},${m.width},${m.height}`).join(' ');
    }

    Sweep(dx, milliseconds) {
        const end = GLib.get_monotonic_time() + milliseconds * 1000;
        this._swept = 0;
        this._sweepId = GLib.timeout_add(GLib.PRIORITY_DEFAULT, 1, () => {
            const direction = Math.floor(this._swept / 100) % 2 ? -1 : 1;
            this._device.notify_relative_motion(GLib.get_monotonic_time(), direction * dx, 0);
            this._swept++;
            if (GLib.get_monotonic_time() < end)
                return GLib.SOURCE_CONTINUE;
            this._sweepId = 0;
            return GLib.SOURCE_REMOVE;
        });
    }

    Swept() {
        return this._swept ?? 0;
    }

    OverviewVisible() {
        return Main.overview.visible;
    }

    Pointer() {
        const [x, y] = global.get_pointer();
        return [x, y];
    }
}
